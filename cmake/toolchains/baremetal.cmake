# SPDX-License-Identifier: MIT
# The toolchain of every bare-metal platform: Debian's arm-none-eabi GCC for an Arm processor
# without an operating system, linked against one C library (newlib or picolibc) that reaches the
# host through Arm semihosting, and a board of qemu-system-arm, which runs the programs. What the
# platform is comes from its row, the vendor entry of the presets file that
# BRACKET_REPORT_PLATFORM_FILE names, which baremetal/row.cmake reads (CONTRIBUTING.md lists its
# fields). Every program this toolchain links, CMake's own probes included, needs the support
# code in baremetal/ and the board's own start code, so each link compiles them in. Beside the
# row's variables (baremetal/row.cmake names them), it sets for the rest of the build:
#   baremetal_support_folder   the folder of the support code, baremetal/
#   baremetal_library_folder   the C library's folder for the processor's multilib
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
# The board's memory, as symbols for the linker script.
set(memory_symbols "")
foreach(region code code_size data data_size)
  string(APPEND memory_symbols " -Wl,--defsym=__${region}=${baremetal_memory_${region}}")
endforeach()
if(baremetal_library STREQUAL "newlib")
  # newlib with libgloss's semihosting (rdimon) and a memory layout of ours; its write is wrapped
  # (newlib_support.c says why).
  set(library_package libstdc++-arm-none-eabi-newlib)
  set(library_root /usr/lib/arm-none-eabi/newlib)
  set(library_semihosting librdimon.a)
  set(library_flags "--specs=rdimon.specs")
  set(library_link "-T ${support}/newlib.ld${memory_symbols} -Wl,--wrap=_write -Wl,--wrap=_isatty")
elseif(baremetal_library STREQUAL "picolibc")
  # picolibc's semihosting start code, and its linker script, told the board's memory by its own
  # symbols; the standard streams are ours (picolibc_support.c says why).
  set(library_package libstdc++-arm-none-eabi-picolibc)
  set(library_root /usr/lib/picolibc/arm-none-eabi/lib)
  set(library_semihosting libsemihost.a)
  set(library_flags "--specs=picolibcpp.specs")
  set(library_link "--oslib=semihost --crt0=semihost")
  foreach(region code data)
    set(name flash)
    if(region STREQUAL "data")
      set(name ram)
    endif()
    string(APPEND library_link " -Wl,--defsym=__${name}=${baremetal_memory_${region}}"
                               " -Wl,--defsym=__${name}_size=${baremetal_memory_${region}_size}")
  endforeach()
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
# Each file is marked as C: g++ takes a -x for the next file only.
set(sources "-x c ${support}/${baremetal_library}_support.c")
if(baremetal_start_code)
  string(APPEND sources " -x c ${baremetal_start_code}")
endif()
set(CMAKE_C_FLAGS_INIT "${cpu_flags} ${library_flags}")
set(CMAKE_CXX_FLAGS_INIT "${cpu_flags} ${library_flags}")
# Unused sections are dropped, as newlib's and picolibc's builds for small boards expect.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--gc-sections ${library_link} ${sources} -x none")

bracket_report_find_tool(BRACKET_REPORT_EMULATOR_${baremetal_emulator} ${baremetal_emulator}
                         ${baremetal_emulator})
set(CMAKE_CROSSCOMPILING_EMULATOR bash ${support}/run_semihosting.sh
    ${BRACKET_REPORT_EMULATOR_${baremetal_emulator}} ${baremetal_emulator_words} -kernel)
