# SPDX-License-Identifier: MIT
# The toolchain of every bare-metal platform: Debian's arm-none-eabi GCC for an Arm processor
# without an operating system, linked against one C library (newlib or picolibc) that reaches the
# host through Arm semihosting, and a board of qemu-system-arm, which runs the programs. What the
# platform is comes from its row, the vendor entry of the presets file that
# BRACKET_REPORT_PLATFORM_FILE names, which baremetal/row.cmake reads (CONTRIBUTING.md lists its
# fields). Every program of the build is linked with the support code in baremetal/, which
# baremetal/link.cmake builds. Beside the row's variables (baremetal/row.cmake names them), it
# sets for the rest of the build:
#   baremetal_support_folder   the folder of the support code, baremetal/
#   baremetal_library_folder   the C library's folder for the processor's multilib
#   baremetal_link_options     the options that link a program with the support code
#   baremetal_link_inputs      the files that those options read
include(${CMAKE_CURRENT_LIST_DIR}/../find_tool.cmake)

# The probes' projects read this file again, and need the row too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRACKET_REPORT_PLATFORM_FILE)
if(NOT BRACKET_REPORT_PLATFORM_FILE OR NOT EXISTS "${BRACKET_REPORT_PLATFORM_FILE}")
  message(FATAL_ERROR "The bare-metal toolchain needs BRACKET_REPORT_PLATFORM_FILE, the presets "
                      "file whose vendor entry is the platform's row, not "
                      "\"${BRACKET_REPORT_PLATFORM_FILE}\".")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/baremetal/row.cmake)
baremetal_row(${BRACKET_REPORT_PLATFORM_FILE})

set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR ${baremetal_cpu})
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

set(baremetal_support_folder ${CMAKE_CURRENT_LIST_DIR}/baremetal)
set(support ${baremetal_support_folder})
# Every link, CMake's probes' too, drops unused sections, as newlib's and picolibc's builds for
# small boards expect (newlib's random numbers, which nothing here calls, would need getentropy).
# baremetal_link_options are those of a program with the support code, which the probes lack.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections")
set(baremetal_link_options "")
set(baremetal_link_inputs "")
if(baremetal_library STREQUAL "newlib")
  # newlib with libgloss's semihosting (rdimon) and a memory layout of ours; its write is wrapped
  # (newlib_support.c says why).
  set(library_package libstdc++-arm-none-eabi-newlib)
  set(library_root /usr/lib/arm-none-eabi/newlib)
  set(library_semihosting librdimon.a)
  set(library_flags "--specs=rdimon.specs")
  set(baremetal_link_inputs ${support}/newlib.ld)
  list(APPEND baremetal_link_options -T ${support}/newlib.ld -Wl,--wrap=_write -Wl,--wrap=_isatty)
  foreach(region code code_size data data_size)
    list(APPEND baremetal_link_options -Wl,--defsym=__${region}=${baremetal_memory_${region}})
  endforeach()
elseif(baremetal_library STREQUAL "picolibc")
  # picolibc's semihosting start code, and its linker script, told the board's memory by its own
  # symbols; the standard streams are ours (picolibc_support.c says why).
  set(library_package libstdc++-arm-none-eabi-picolibc)
  set(library_root /usr/lib/picolibc/arm-none-eabi/lib)
  set(library_semihosting libsemihost.a)
  set(library_flags "--specs=picolibcpp.specs")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " --oslib=semihost --crt0=semihost")
  list(APPEND baremetal_link_options
       -Wl,--defsym=__flash=${baremetal_memory_code}
       -Wl,--defsym=__flash_size=${baremetal_memory_code_size}
       -Wl,--defsym=__ram=${baremetal_memory_data}
       -Wl,--defsym=__ram_size=${baremetal_memory_data_size})
else()
  message(FATAL_ERROR "${BRACKET_REPORT_PLATFORM_FILE}: no bare-metal toolchain is made for the C "
                      "library ${baremetal_library}.")
endif()
set(cpu_flags "-mcpu=${baremetal_cpu} -mthumb")
# The C library's folder for the processor's multilib, which packaging names the components by.
separate_arguments(multilib_flags UNIX_COMMAND "${cpu_flags} ${library_flags}")
execute_process(COMMAND ${CMAKE_C_COMPILER} ${multilib_flags} -print-multi-directory
                OUTPUT_VARIABLE multilib OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE status)
set(baremetal_library_folder ${library_root}/${multilib})
if(NOT status EQUAL 0 OR NOT EXISTS ${baremetal_library_folder}/${library_semihosting})
  message(FATAL_ERROR "${baremetal_library_folder}/${library_semihosting}, ${baremetal_library}'s "
                      "for ${cpu_flags}, was not found. Install it (on Debian: apt-get install "
                      "${library_package}).")
endif()
set(CMAKE_C_FLAGS_INIT "${cpu_flags} ${library_flags}")
set(CMAKE_CXX_FLAGS_INIT "${cpu_flags} ${library_flags}")
# Those flags are cached at the first configure, so a folder made for another processor or C
# library stops rather than build for it.
set(made_for "$CACHE{BRACKET_REPORT_BAREMETAL_FLAGS}")
if(made_for AND NOT made_for STREQUAL CMAKE_CXX_FLAGS_INIT)
  message(FATAL_ERROR "This folder was configured for \"${made_for}\", and the row of "
                      "${BRACKET_REPORT_PLATFORM_FILE} now gives \"${CMAKE_CXX_FLAGS_INIT}\": "
                      "configure it afresh (cmake --fresh).")
endif()
set(BRACKET_REPORT_BAREMETAL_FLAGS "${CMAKE_CXX_FLAGS_INIT}" CACHE INTERNAL
    "The bare-metal flags this folder was configured with")
# The probes' projects read this file too, and link as a plain program of the C library does.
get_property(probe GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT probe)
  set(CMAKE_PROJECT_INCLUDE ${support}/link.cmake)
endif()

bracket_report_find_tool(BRACKET_REPORT_EMULATOR_${baremetal_emulator} ${baremetal_emulator}
                         ${baremetal_emulator})
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${support}/run_semihosting.sh
    ${BRACKET_REPORT_EMULATOR_${baremetal_emulator}} ${baremetal_emulator_words} -kernel)
