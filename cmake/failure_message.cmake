# SPDX-License-Identifier: MIT
# How the program ends when the report could not be written in full, written once: the exit status
# and the one line on standard error, which is `failure_message`, or, where the failure has an error
# number, `failure_message`, `failure_reason_separator` and the C library's words for it. The
# program gets them as compile definitions, the checks as these variables, which
# tests/CMakeLists.txt hands on. The test program_full_device pins them. Included after the
# program's target; a script (cmake -P) may include it for the variables alone.
set(failure_message "bracket_report: the report could not be written")
set(failure_reason_separator ": ")
set(failure_status 1)

if(NOT TARGET bracket_report)
  return()
endif()
# Each string as a C++ string literal.
foreach(name failure_message failure_reason_separator)
  string(REPLACE "\\" "\\\\" literal "${${name}}")
  string(REPLACE "\"" "\\\"" literal "${literal}")
  string(TOUPPER ${name} macro)
  target_compile_definitions(bracket_report PRIVATE "BRACKET_REPORT_${macro}=\"${literal}\"")
endforeach()
target_compile_definitions(bracket_report PRIVATE BRACKET_REPORT_FAILURE_STATUS=${failure_status})
