# How a GoogleTest program becomes CTest tests. On Linux every test case is
# a CTest test of its own. In the Windows build each program runs as one
# CTest test under Wine, since starting a Wine process per test case would
# cost more than the tests themselves.
#
# Listing a program's tests takes well under a second, but a build that runs
# beside other heavy work (two sanitized builds at once, say) has been seen to
# pass GoogleTest's default limit of 5 seconds; a missed listing fails the
# build, so the limit is generous.
set(DROVANE_TEST_LISTING_LIMIT 60)

function(drovane_add_gtest target)
  if(WIN32)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${DROVANE_TEST_LISTING_LIMIT} ${ARGN})
  endif()
endfunction()

# A Linux test program that runs programs of the Windows build under Wine.
# Labelled so that the Windows test script can run these alone.
function(drovane_add_wine_test target)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${DROVANE_TEST_LISTING_LIMIT} PROPERTIES LABELS wine ${ARGN})
endfunction()

# A program whose tests matching pattern guard against a runaway, such as a
# search that turns quadratic: those get a time limit of their own, far below
# the preset one, so that a runaway fails within seconds instead of holding a
# test run for minutes. A linear run takes a fraction of the limit even in a
# sanitized build on a loaded machine. (Under Wine the program runs as one
# test, which keeps the preset limit.)
function(drovane_add_gtest_with_runaway_limit target pattern seconds)
  if(WIN32)
    drovane_add_gtest(${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${DROVANE_TEST_LISTING_LIMIT} TEST_FILTER "-${pattern}")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT ${DROVANE_TEST_LISTING_LIMIT} TEST_FILTER "${pattern}"
                         PROPERTIES TIMEOUT ${seconds})
  endif()
endfunction()
