# SPDX-License-Identifier: MIT
# The facts of the bare-metal tarball's README.txt that come from the platform's row (read by the
# bare-metal toolchain, cmake/toolchains/baremetal/row.cmake) and from the build, as the variables
# that packaging/baremetal/README.txt.in names; packaging/package.cmake fills it in.

# A size in bytes, given as the row writes it (hexadecimal), in MiB or KiB.
function(readme_size result bytes)
  math(EXPR kib "${bytes} / 1024")
  math(EXPR mib "${bytes} / 1048576")
  math(EXPR whole_mib "${mib} * 1048576")
  if(mib GREATER 0 AND whole_mib EQUAL bytes)
    set(${result} "${mib} MiB" PARENT_SCOPE)
  else()
    set(${result} "${kib} KiB" PARENT_SCOPE)
  endif()
endfunction()

# A paragraph wrapped to 76 columns, without its last newline.
function(readme_paragraph result text)
  texts_marked(text "${text}" plain)
  texts_wrapped(text "${text}" 76 "" "")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

string(LENGTH "bracket_report for bare metal: Arm ${baremetal_cpu}, ${c_library}" length)
string(REPEAT "=" ${length} readme_underline)

readme_size(code_size ${baremetal_memory_code_size})
readme_size(data_size ${baremetal_memory_data_size})
set(rand_words "")
if(NOT c_library STREQUAL baremetal_report)
  set(rand_words ", whose rand is ${baremetal_report}'s")
endif()
readme_paragraph(readme_needs
  "An Arm ${baremetal_cpu} with no operating system, with memory it can write: ${code_size} at
  ${baremetal_memory_code}, which the program is loaded into, and ${data_size} at
  ${baremetal_memory_data}, where its stack is. It reaches its host through Arm semihosting: its
  report goes to the host's standard output, its arguments are the host's command line for it,
  and its exit status goes to the host. It reads no input. Its C library is
  ${c_library}${rand_words}.")

# qemu's command through its launcher, as the program's tests run it, each option beside its value.
set(line "    sh run_semihosting.sh ${baremetal_emulator}")
set(readme_qemu_command "")
set(words ${baremetal_emulator_words} -kernel bracket_report)
list(LENGTH words count)
set(index 0)
while(index LESS count)
  list(GET words ${index} word)
  math(EXPR index "${index} + 1")
  if(index LESS count)
    list(GET words ${index} value)
    if(NOT value MATCHES "^-")
      string(APPEND word " ${value}")
      math(EXPR index "${index} + 1")
    endif()
  endif()
  string(LENGTH "${line} ${word} \\" length)
  if(length GREATER 76)
    string(APPEND readme_qemu_command "${line} \\\n")
    set(line "      ${word}")
  else()
    string(APPEND line " ${word}")
  endif()
endwhile()
string(APPEND readme_qemu_command "${line}")

set(readme_hardware "")
if(baremetal_hardware)
  readme_paragraph(readme_hardware
    "On ${baremetal_hardware}, or another ${baremetal_cpu} with the same memory, load
    bracket_report (or bracket_report.bin at address ${baremetal_memory_code}) through a debug
    probe whose debugger serves semihosting, such as OpenOCD with \"arm semihosting enable\", and
    start it. The report appears on the debugger's console. This is not tried.")
  set(readme_hardware "\nRunning it on a board\n---------------------\n${readme_hardware}\n")
endif()

# The whole report is the kept one that the program's tests compare the program's output with.
set(report_file ${PROJECT_SOURCE_DIR}/tests/data/${baremetal_report}_report.txt)
file(SIZE ${report_file} report_bytes)
string(REGEX REPLACE "([0-9])([0-9][0-9][0-9])$" "\\1,\\2" report_bytes "${report_bytes}")
file(READ ${report_file} report)
string(REGEX MATCHALL "\n" line_ends "${report}")
list(LENGTH line_ends report_line_count)
math(EXPR report_strings "${report_line_count} / 2")
readme_paragraph(readme_report
  "The same report on every run: ${report_line_count} lines, ${report_bytes} bytes in all. Each
  of its ${report_strings} strings is a line, its index and then its 100 brackets, followed by a
  line with its verdict: O where it is balanced, X where it is not.")

execute_process(COMMAND ${BRACKET_REPORT_EMULATOR_${baremetal_emulator}} --version
                OUTPUT_VARIABLE emulator_version ERROR_QUIET)
string(REGEX MATCH "version ([0-9]+\\.[0-9]+)" emulator_version "${emulator_version}")
readme_paragraph(readme_tried
  "This program was run only under ${baremetal_emulator} ${CMAKE_MATCH_1}, on its
  ${baremetal_board} board, with its report, its exit statuses and its writes to a full disk, a
  closed standard output, a pipe whose reader went away, a host that takes a few bytes a write and
  qemu's writes failed partway checked there, and run_semihosting.sh sent a hang-up, an interrupt
  and a termination.")
