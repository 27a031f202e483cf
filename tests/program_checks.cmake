# SPDX-License-Identifier: MIT
# Runs the built program as a user does and checks how it ends, with nothing but CMake:
#   cmake -Dunder_test=FILE -Dcheck=CHECK -P program_checks.cmake
# FILE sets `program`, `emulator` (empty for a native build) and `kept_report` (empty where no
# report is kept for the C library). CHECK is one of
#   report       exit status 0, nothing on standard error, and the kept report's exact bytes;
#   arguments_and_input  the same, given arguments and standard input that it must ignore;
#   full_device  standard output on /dev/full: exit status 1 and one line that says why;
#   closed       standard output closed: the same.
include(${under_test})
set(command ${emulator} ${program})
# A run takes milliseconds; one that outlasts this bound is taken for one that never ends.
set(run_bound 20)

function(fail)
  string(CONCAT message ${ARGN})
  message(FATAL_ERROR "${message}")
endfunction()

# The program ended by a signal has a status that is not a number.
function(expect_status status expected)
  if(NOT status STREQUAL expected)
    fail("the program ended with status \"${status}\", not ${expected}")
  endif()
endfunction()

function(expect_write_failure status err)
  expect_status("${status}" 1)
  string(REGEX REPLACE "\r?\n$" "" line "${err}")
  if(line MATCHES "[\r\n]" OR NOT err MATCHES "\n$")
    fail("standard error holds more or less than one line:\n${err}")
  endif()
  if(NOT line MATCHES "^bracket_report: the report could not be written: [^ ].*$")
    fail("standard error does not say why the report could not be written:\n${err}")
  endif()
endfunction()

if(check MATCHES "^(report|arguments_and_input)$")
  set(printed ${CMAKE_CURRENT_BINARY_DIR}/${check}.out)
  set(input ${CMAKE_CURRENT_BINARY_DIR}/${check}.in)
  set(arguments "")
  file(WRITE ${input} "")
  if(check STREQUAL "arguments_and_input")
    set(arguments --help -n 3 seed=7)
    file(WRITE ${input} "7\nOOOOO\n")
  endif()
  execute_process(COMMAND ${command} ${arguments} INPUT_FILE ${input} OUTPUT_FILE ${printed}
                  ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT ${run_bound})
  file(READ ${printed} report)
  if(NOT err STREQUAL "")
    fail("the program wrote to standard error:\n${err}")
  endif()
  expect_status("${status}" 0)
  if(kept_report STREQUAL "")
    string(LENGTH "${report}" size)
    if(size EQUAL 0 OR NOT report MATCHES "\n$")
      fail("the report is empty or does not end with a line end")
    endif()
    message(STATUS "no report is kept for this C library; the program printed ${size} bytes")
  else()
    file(READ ${kept_report} kept)
    if(NOT report STREQUAL kept)
      file(SIZE ${printed} printed_size)
      file(SIZE ${kept_report} kept_size)
      fail("the report (${printed_size} bytes, in ${printed}) differs from ${kept_report} "
           "(${kept_size} bytes)")
    endif()
  endif()
elseif(check STREQUAL "full_device")
  execute_process(COMMAND ${command} OUTPUT_FILE /dev/full ERROR_VARIABLE err
                  RESULT_VARIABLE status TIMEOUT ${run_bound})
  expect_write_failure("${status}" "${err}")
elseif(check STREQUAL "closed")
  execute_process(COMMAND sh -c "exec \"$@\" >&-" sh ${command} ERROR_VARIABLE err
                  RESULT_VARIABLE status TIMEOUT ${run_bound})
  expect_write_failure("${status}" "${err}")
else()
  fail("no check is named \"${check}\"")
endif()
