# SPDX-License-Identifier: MIT
# Windows on x86-64: Debian's mingw-w64 g++ with POSIX threads (package g++-mingw-w64-x86-64-posix)
# builds, wine runs what it built.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program, the tests included, carries its C++ runtime, so that none needs the toolchain's
# DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(BRACKET_REPORT_WINE wine)
if(NOT BRACKET_REPORT_WINE)
  message(FATAL_ERROR "wine was not found. Install it (on Debian: apt-get install wine).")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_WINE})
