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

  # The emulator is the one that gives a program's exit status as it is, a signal's included. Debian's
  # `wine` launcher runs wine32's loader, which starts a 64-bit program in a wine64 process of its
  # own and exits 0 when that process is killed (by SIGXFSZ past `ulimit -f`, say), so an x86-64
  # program runs under wine64's loader itself. A 32-bit program runs in the launcher's own process,
  # which ends as the program does; its loader is an i386 package, which needs dpkg to know that
  # architecture.
  bracket_report_find_tool(BRACKET_REPORT_WINE wine wine)
  bracket_report_find_tool(BRACKET_REPORT_WINESERVER wineserver wine)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    bracket_report_find_tool(BRACKET_REPORT_WINE_LOADER_${triplet} /usr/lib/wine/wine64 wine64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_WINE_LOADER_${triplet}})
    set(mingw_emulator_words "wine64's loader, not the wine launcher, which exits 0 when the "
                             "wine64 process that runs a 64-bit program is killed")
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
    bracket_report_find_tool(BRACKET_REPORT_WINE_LOADER_${triplet} /usr/lib/wine/wine
                             wine32:i386)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_WINE})
    set(mingw_emulator_words "the wine launcher, whose own process, wine32's loader "
                             "${BRACKET_REPORT_WINE_LOADER_${triplet}}, runs a 32-bit program")
  else()
    message(FATAL_ERROR "wine on this machine runs no Windows program for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  # Said once, not for each test compile that reads the toolchain file again.
  get_property(mingw_emulator_told GLOBAL PROPERTY bracket_report_emulator_told)
  if(NOT mingw_emulator_told AND NOT CMAKE_IN_TRY_COMPILE)
    set_property(GLOBAL PROPERTY bracket_report_emulator_told ON)
    string(CONCAT mingw_emulator_words ${mingw_emulator_words})
    message(STATUS "Windows programs run under ${CMAKE_CROSSCOMPILING_EMULATOR}, "
                   "${mingw_emulator_words}: it gives the program's exit status")
  endif()
endmacro()
