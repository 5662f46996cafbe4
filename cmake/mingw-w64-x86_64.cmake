# Cross-building the Windows programs on Debian with mingw-w64. The posix
# flavour of the compiler is taken because its C++ library has std::thread
# and std::mutex, which the command-line tool and the fetch use.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DROVANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DROVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DROVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DROVANE_MINGW_TRIPLET}-windres)

# The mingw-w64 packages' own folder, and the one for the libraries built
# here from Debian's sources (scripts/build-mingw-libcsv.sh).
set(CMAKE_FIND_ROOT_PATH /usr/${DROVANE_MINGW_TRIPLET} /usr/local/${DROVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Executables that run on a bare Windows: the C and C++ runtimes and the
# thread library linked in, no DLL of the compiler needed beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
