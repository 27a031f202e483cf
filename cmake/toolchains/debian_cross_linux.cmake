# SPDX-License-Identifier: MIT
# What the Linux cross toolchains share: Debian's cross compiler for `triplet` (package
# g++-<triplet>), its libraries under /usr/<triplet>, and the qemu-user `emulator` that runs the
# programs built with them (there is no binfmt registration to start them directly).
include(${CMAKE_CURRENT_LIST_DIR}/../find_tool.cmake)

macro(debian_cross_linux triplet emulator)
  set(CMAKE_SYSTEM_NAME Linux)
  string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${triplet})
  bracket_report_find_tool(BRACKET_REPORT_C_COMPILER_${triplet} ${triplet}-gcc g++-${triplet})
  bracket_report_find_tool(BRACKET_REPORT_CXX_COMPILER_${triplet} ${triplet}-g++ g++-${triplet})
  set(CMAKE_C_COMPILER ${BRACKET_REPORT_C_COMPILER_${triplet}})
  set(CMAKE_CXX_COMPILER ${BRACKET_REPORT_CXX_COMPILER_${triplet}})
  set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

  bracket_report_find_tool(BRACKET_REPORT_EMULATOR_${triplet} ${emulator} qemu-user)
  # -L names the folder that dynamically linked programs load their libraries from.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_EMULATOR_${triplet}} -L /usr/${triplet})
endmacro()
