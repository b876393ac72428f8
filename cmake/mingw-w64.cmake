# Cross-building the Windows programs with mingw-w64 (Debian's
# g++-mingw-w64-x86-64-posix): 64-bit static .exe files, run under wine
# for the tests and for the tools the build itself runs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SIDECAR_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix thread model: std::thread and std::mutex come with it.
find_program(CMAKE_C_COMPILER ${SIDECAR_MINGW_TRIPLET}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${SIDECAR_MINGW_TRIPLET}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${SIDECAR_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SIDECAR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ run-times and winpthread linked in: a program is one .exe
# that runs wherever it is copied. No link time in the header: two builds
# of one source give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# The tests, test discovery and the help compiler run under wine; the
# environment (WINEDEBUG, WINEPREFIX) comes from the preset.
find_program(SIDECAR_WINE NAMES wine wine64)
if(SIDECAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SIDECAR_WINE})
endif()
