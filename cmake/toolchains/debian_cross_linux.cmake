# SPDX-License-Identifier: MIT
# What the Linux cross toolchains share: Debian's cross compiler for `triplet` (package
# g++-<triplet>), its libraries under /usr/<triplet>, and the qemu-user `emulator` that runs the
# programs built with them (there is no binfmt registration to start them directly).
macro(debian_cross_linux triplet emulator)
  set(CMAKE_SYSTEM_NAME Linux)
  string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${triplet})
  foreach(language C CXX)
    set(compiler_name ${triplet}-g++)
    if(language STREQUAL "C")
      set(compiler_name ${triplet}-gcc)
    endif()
    find_program(BRACKET_REPORT_${language}_COMPILER_${triplet} ${compiler_name})
    if(NOT BRACKET_REPORT_${language}_COMPILER_${triplet})
      message(FATAL_ERROR "${compiler_name} was not found. Install it (on Debian: apt-get install "
                          "g++-${triplet}).")
    endif()
    set(CMAKE_${language}_COMPILER ${BRACKET_REPORT_${language}_COMPILER_${triplet}})
  endforeach()
  set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

  find_program(BRACKET_REPORT_EMULATOR_${triplet} ${emulator})
  if(NOT BRACKET_REPORT_EMULATOR_${triplet})
    message(FATAL_ERROR "${emulator} was not found. Install it (on Debian: apt-get install qemu-user).")
  endif()
  # -L names the folder that dynamically linked programs load their libraries from.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_EMULATOR_${triplet}} -L /usr/${triplet})
endmacro()
