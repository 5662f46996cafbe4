# Every build tree compiles through the compiler cache when ccache is
# installed, keyed so that a clone in any folder reuses what another clone
# compiled:
# - ccache makes the paths under the source root relative before it hashes
#   them (CCACHE_BASEDIR) and leaves the build folder out of the key
#   (CCACHE_NOHASHDIR), set on each compilation so that no user
#   configuration is needed;
# - the compiler writes the source root as "." into debug information and
#   __FILE__, so a cached object holds no clone's path, and assertion
#   messages and sanitizer reports name files relative to the root.
# ccache 4.7 reads no settings from its command line, so env passes them.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)

find_program(DROVANE_CCACHE ccache)
find_program(DROVANE_ENV env)
if(DROVANE_CCACHE AND DROVANE_ENV AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${DROVANE_ENV} CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${DROVANE_CCACHE})
endif()
