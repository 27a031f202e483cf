# SPDX-License-Identifier: MIT
# What the bare-metal toolchains share: Debian's arm-none-eabi GCC for a Cortex-M3 without an
# operating system, linked against one C library (`library`: newlib or picolibc) that reaches the
# host through Arm semihosting, and qemu-system-arm's mps2-an385 board, which runs the programs.
# Every program this toolchain links, CMake's own probes included, needs the board's start code
# and the support code in mps2-an385/, so each link compiles them in.
include(${CMAKE_CURRENT_LIST_DIR}/../find_tool.cmake)

macro(baremetal_mps2_an385 library)
  set(CMAKE_SYSTEM_NAME Generic)
  set(CMAKE_SYSTEM_PROCESSOR cortex-m3)
  bracket_report_find_tool(BRACKET_REPORT_C_COMPILER_arm-none-eabi arm-none-eabi-gcc
                           gcc-arm-none-eabi)
  bracket_report_find_tool(BRACKET_REPORT_CXX_COMPILER_arm-none-eabi arm-none-eabi-g++
                           gcc-arm-none-eabi)
  set(CMAKE_C_COMPILER ${BRACKET_REPORT_C_COMPILER_arm-none-eabi})
  set(CMAKE_CXX_COMPILER ${BRACKET_REPORT_CXX_COMPILER_arm-none-eabi})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

  set(baremetal_support_folder ${CMAKE_CURRENT_LIST_DIR}/mps2-an385)
  set(support ${baremetal_support_folder})
  # The C library's folder, for the Cortex-M3's multilib (Thumb-2, no floating-point unit), which
  # packaging names the components by.
  if(${library} STREQUAL "newlib")
    # newlib with libgloss's semihosting (rdimon), a vector table and a memory layout of ours; its
    # write is wrapped (newlib_support.c says why).
    set(library_package libstdc++-arm-none-eabi-newlib)
    set(baremetal_library_folder /usr/lib/arm-none-eabi/newlib/thumb/v7-m/nofp)
    set(library_file ${baremetal_library_folder}/librdimon.a)
    set(library_flags "--specs=rdimon.specs")
    set(library_link "-T ${support}/newlib.ld -Wl,--wrap=_write -Wl,--wrap=_isatty -x c ${support}/newlib_support.c -x none")
  elseif(${library} STREQUAL "picolibc")
    # picolibc's semihosting start code and vector table, and its linker script, told the board's
    # memory by symbols; the standard streams are ours (picolibc_support.c says why).
    set(library_package libstdc++-arm-none-eabi-picolibc)
    set(baremetal_library_folder /usr/lib/picolibc/arm-none-eabi/lib/thumb/v7-m/nofp)
    set(library_file ${baremetal_library_folder}/libsemihost.a)
    set(library_flags "--specs=picolibcpp.specs")
    set(library_link "--oslib=semihost --crt0=semihost -Wl,--defsym=__flash=0x00000000 -Wl,--defsym=__flash_size=0x00400000 -Wl,--defsym=__ram=0x20000000 -Wl,--defsym=__ram_size=0x00400000 -x c ${support}/picolibc_support.c -x none")
  else()
    message(FATAL_ERROR "No bare-metal toolchain is made for the C library ${library}.")
  endif()
  if(NOT EXISTS ${library_file})
    message(FATAL_ERROR "${library_file} was not found. Install it (on Debian: apt-get install "
                        "${library_package}).")
  endif()
  set(CMAKE_C_FLAGS_INIT "-mcpu=cortex-m3 -mthumb ${library_flags}")
  set(CMAKE_CXX_FLAGS_INIT "-mcpu=cortex-m3 -mthumb ${library_flags}")
  # Unused sections are dropped, as newlib's and picolibc's builds for small boards expect.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections ${library_link}")

  bracket_report_find_tool(BRACKET_REPORT_QEMU_SYSTEM_ARM qemu-system-arm qemu-system-arm)
  set(CMAKE_CROSSCOMPILING_EMULATOR sh ${support}/run_mps2_an385.sh ${BRACKET_REPORT_QEMU_SYSTEM_ARM})
endmacro()
