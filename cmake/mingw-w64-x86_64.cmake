# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the "posix"
# thread model, which has std::thread and std::mutex).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The programs are linked statically: they import only system DLLs
# (KERNEL32, msvcrt, ...), never the compiler's runtime DLLs, so that the
# .exe files run on any Windows machine as they are.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# Headers and libraries of the target come from the MinGW-w64 tree only;
# programs that run during the build are those of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages may also come from a prefix given on the command line (the
# cross-built GoogleTest).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine when the build machine is not Windows. The
# prefix and the silence of Wine's own diagnostics come from the environment
# (scripts/test-windows sets WINEPREFIX and WINEDEBUG).
if(NOT CMAKE_HOST_WIN32)
  find_program(DAT2VLB_WINE wine)
  if(DAT2VLB_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DAT2VLB_WINE})
  endif()
endif()
