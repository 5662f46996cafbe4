# Settings of the cross-built Windows programs (see mingw-w64-x86_64.cmake).

# Tests and test scripts run the programs under Wine in a prefix of this
# build's own, made on first use.
set(DROVANE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)

# Debian packages GoogleTest as source for builds like this one, where the
# Linux libraries cannot be linked. Its build names the targets GTest::gtest,
# GTest::gmock and so on, as find_package(GTest) does.
set(DROVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")

macro(drovane_add_googletest_from_source)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${DROVANE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endmacro()

# CLI11 and nlohmann-json are headers only, packaged for Linux under
# /usr/include. That folder cannot be searched as a whole (its C library
# headers would take the place of mingw's), so the two libraries' own folders
# are linked into one of the build's and offered as the targets that
# find_package gives on Linux.
set(DROVANE_HEADER_LIBRARIES ${CMAKE_BINARY_DIR}/header-libraries)
file(MAKE_DIRECTORY ${DROVANE_HEADER_LIBRARIES})
foreach(folder CLI nlohmann)
  file(CREATE_LINK /usr/include/${folder} ${DROVANE_HEADER_LIBRARIES}/${folder} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${DROVANE_HEADER_LIBRARIES})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${DROVANE_HEADER_LIBRARIES})
