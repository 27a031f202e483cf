# SPDX-License-Identifier: MIT
# Windows on x86-64: Debian's mingw-w64 g++ with POSIX threads builds, wine runs what it built.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/../find_tool.cmake)
bracket_report_find_tool(BRACKET_REPORT_MINGW_C x86_64-w64-mingw32-gcc-posix
                         g++-mingw-w64-x86-64-posix)
bracket_report_find_tool(BRACKET_REPORT_MINGW_CXX x86_64-w64-mingw32-g++-posix
                         g++-mingw-w64-x86-64-posix)
set(CMAKE_C_COMPILER ${BRACKET_REPORT_MINGW_C})
set(CMAKE_CXX_COMPILER ${BRACKET_REPORT_MINGW_CXX})
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every program, the tests included, carries its C++ runtime, so that none needs the toolchain's
# DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

bracket_report_find_tool(BRACKET_REPORT_WINE wine "wine wine64")
bracket_report_find_tool(BRACKET_REPORT_WINESERVER wineserver "wine wine64")
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_WINE})
