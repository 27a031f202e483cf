# SPDX-License-Identifier: MIT
# What the Windows toolchains share: Debian's mingw-w64 g++ with POSIX threads for `triplet`
# (package g++-mingw-w64-<processor>-posix, its binutils in binutils-mingw-w64-<processor>), its
# libraries under /usr/<triplet>, and wine, whose loader for the processor's word size runs the
# programs built with them.
include(${CMAKE_CURRENT_LIST_DIR}/../find_tool.cmake)

macro(mingw_windows triplet)
  set(CMAKE_SYSTEM_NAME Windows)
  string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${triplet})
  # Debian's package names write the processor with a hyphen (x86-64, i686).
  string(REPLACE "_" "-" mingw_processor ${CMAKE_SYSTEM_PROCESSOR})
  bracket_report_find_tool(BRACKET_REPORT_C_COMPILER_${triplet} ${triplet}-gcc-posix
                           g++-mingw-w64-${mingw_processor}-posix)
  bracket_report_find_tool(BRACKET_REPORT_CXX_COMPILER_${triplet} ${triplet}-g++-posix
                           g++-mingw-w64-${mingw_processor}-posix)
  bracket_report_find_tool(BRACKET_REPORT_RC_COMPILER_${triplet} ${triplet}-windres
                           binutils-mingw-w64-${mingw_processor})
  set(CMAKE_C_COMPILER ${BRACKET_REPORT_C_COMPILER_${triplet}})
  set(CMAKE_CXX_COMPILER ${BRACKET_REPORT_CXX_COMPILER_${triplet}})
  set(CMAKE_RC_COMPILER ${BRACKET_REPORT_RC_COMPILER_${triplet}})
  set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  # Every program, the tests included, carries its C++ runtime, so that none needs the toolchain's
  # DLLs beside it; and no time of its link, which would make every build's bytes differ.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

  # Debian's wine starts a program with the loader of its word size: wine64's for x86-64, and
  # wine32's, an i386 package, for 32-bit x86, which needs dpkg to know that architecture.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    bracket_report_find_tool(BRACKET_REPORT_WINE_LOADER_${triplet} /usr/lib/wine/wine64 wine64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
    bracket_report_find_tool(BRACKET_REPORT_WINE_LOADER_${triplet} /usr/lib/wine/wine
                             wine32:i386)
  else()
    message(FATAL_ERROR "wine on this machine runs no Windows program for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  bracket_report_find_tool(BRACKET_REPORT_WINE wine wine)
  bracket_report_find_tool(BRACKET_REPORT_WINESERVER wineserver wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_WINE})
endmacro()
