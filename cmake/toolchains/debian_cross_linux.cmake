# SPDX-License-Identifier: MIT
# What the Linux cross toolchains share: Debian's cross compiler for `triplet`, its libraries
# under /usr/<triplet>, and the qemu-user `emulator` that runs the programs built with them
# (there is no binfmt registration to start them directly).
macro(debian_cross_linux processor triplet emulator)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR ${processor})
  set(CMAKE_C_COMPILER ${triplet}-gcc)
  set(CMAKE_CXX_COMPILER ${triplet}-g++)
  set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

  find_program(BRACKET_REPORT_${processor}_EMULATOR ${emulator})
  if(NOT BRACKET_REPORT_${processor}_EMULATOR)
    message(FATAL_ERROR "${emulator} was not found. Install it (on Debian: apt-get install qemu-user).")
  endif()
  # -L names the folder that dynamically linked programs load their libraries from.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_${processor}_EMULATOR} -L /usr/${triplet})
endmacro()
