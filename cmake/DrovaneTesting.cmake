# How a GoogleTest program becomes CTest tests, and the labels that pick a
# stage of them. On Linux every test case is a CTest test of its own. In the
# Windows build each program runs as one CTest test under Wine, since
# starting a Wine process per test case would cost more than the tests
# themselves.
#
# Labels, one per test (ctest -L LABEL):
#   quick  in-process unit tests that need no server, display or Wine: the
#          inner loop, built by the target quick_tests
#   slow   unit tests that take seconds each (large inputs, runaway guards)
#   net    tests against loopback servers or of programs run as processes
#   gui    tests of the Qt window (offscreen)
#   wine   tests that run the Windows programs under Wine
#
# Listing a program's tests takes well under a second, but a build that runs
# beside other heavy work (two sanitized builds at once, say) has been seen to
# pass GoogleTest's default limit of 5 seconds; a missed listing fails the
# build, so the limit is generous.
set(DROVANE_TEST_LISTING_LIMIT 60)

# Every program with quick tests, so that the inner loop builds only those.
add_custom_target(quick_tests)
function(drovane_mark_quick target label)
  if(label STREQUAL "quick")
    add_dependencies(quick_tests ${target})
  endif()
endfunction()

# drovane_add_gtest(target LABEL label [PROPERTIES name value...] [SPLIT pattern label...]
#                   [other discovery arguments...]), SPLIT last
# Registers the program's tests under LABEL; the tests whose full names match
# a SPLIT pattern (GoogleTest filter syntax) get that pattern's label instead.
function(drovane_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "SPLIT;PROPERTIES")
  if(NOT arg_LABEL)
    message(FATAL_ERROR "drovane_add_gtest(${target}): give the tests a LABEL")
  endif()
  drovane_mark_quick(${target} ${arg_LABEL})
  if(WIN32)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS ${arg_LABEL})
    return()
  endif()
  set(split_patterns "")
  set(split ${arg_SPLIT})
  while(split)
    list(POP_FRONT split pattern label)
    list(APPEND split_patterns ${pattern})
    drovane_mark_quick(${target} ${label})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${DROVANE_TEST_LISTING_LIMIT} TEST_FILTER "${pattern}"
                         ${arg_UNPARSED_ARGUMENTS} PROPERTIES LABELS ${label} ${arg_PROPERTIES})
  endwhile()
  set(rest_filter "*")
  if(split_patterns)
    list(JOIN split_patterns ":" joined)
    set(rest_filter "-${joined}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${DROVANE_TEST_LISTING_LIMIT} TEST_FILTER "${rest_filter}"
                       ${arg_UNPARSED_ARGUMENTS} PROPERTIES LABELS ${arg_LABEL} ${arg_PROPERTIES})
endfunction()

# A Linux test program that runs programs of the Windows build under Wine.
function(drovane_add_wine_test target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${DROVANE_TEST_LISTING_LIMIT} PROPERTIES LABELS wine ${ARGN})
endfunction()

# A program whose tests matching pattern guard against a runaway, such as a
# search that turns quadratic: those get a time limit of their own, far below
# the preset one, so that a runaway fails within seconds instead of holding a
# test run for minutes. A linear run takes a fraction of the limit even in a
# sanitized build on a loaded machine. (Under Wine the program runs as one
# test, which keeps the preset limit.)
function(drovane_add_gtest_with_runaway_limit target label pattern seconds)
  if(WIN32)
    drovane_add_gtest(${target} LABEL ${label})
  else()
    drovane_mark_quick(${target} ${label})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${DROVANE_TEST_LISTING_LIMIT} TEST_FILTER "-${pattern}"
                         PROPERTIES LABELS ${label})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${DROVANE_TEST_LISTING_LIMIT} TEST_FILTER "${pattern}"
                         PROPERTIES TIMEOUT ${seconds} LABELS ${label})
  endif()
endfunction()
