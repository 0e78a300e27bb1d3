# Cross-compiles korvant for 64-bit Windows with Debian's mingw-w64 and runs what it builds
# (the tests) under wine. The "-posix" compilers give std::thread; everything is linked
# statically, so the programs need no DLL beside them.
#   cmake -S . -B build/win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KORVANT_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KORVANT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVANT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVANT_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVANT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(KORVANT_WINE NAMES wine wine64)
if(KORVANT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KORVANT_WINE})
endif()
