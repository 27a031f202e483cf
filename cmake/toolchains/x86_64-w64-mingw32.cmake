# SPDX-License-Identifier: MIT
# Windows on x86-64: Debian's mingw-w64 g++ with POSIX threads builds, wine runs what it built.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
foreach(language C CXX)
  set(name x86_64-w64-mingw32-g++-posix)
  if(language STREQUAL "C")
    set(name x86_64-w64-mingw32-gcc-posix)
  endif()
  find_program(BRACKET_REPORT_MINGW_${language} ${name})
  if(NOT BRACKET_REPORT_MINGW_${language})
    message(FATAL_ERROR "${name} was not found. Install it (on Debian: apt-get install "
                        "g++-mingw-w64-x86-64-posix).")
  endif()
  set(CMAKE_${language}_COMPILER ${BRACKET_REPORT_MINGW_${language}})
endforeach()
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
  message(FATAL_ERROR "wine was not found. Install it (on Debian: apt-get install wine wine64).")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_WINE})
