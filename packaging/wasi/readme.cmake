# SPDX-License-Identifier: MIT
# The facts that the WebAssembly tarball's README.txt gives beyond the description and the exit
# statuses, each read from its source: the Node.js that this build's tests run under (its major
# version) and the size of the kept report, with its first two lines.
execute_process(COMMAND ${BRACKET_REPORT_NODE} --version OUTPUT_VARIABLE node_version
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE node_status)
if(NOT node_status EQUAL 0 OR NOT node_version MATCHES "^v([0-9]+)\\.")
  message(FATAL_ERROR "${BRACKET_REPORT_NODE} --version gave \"${node_version}\", no version")
endif()
set(readme_node_version ${CMAKE_MATCH_1})

if(kept_report STREQUAL "")
  message(FATAL_ERROR "No report is kept for ${c_library}: the README.txt gives its size")
endif()
file(READ ${kept_report} report)
string(LENGTH "${report}" readme_report_bytes)
string(REGEX MATCHALL "\n" newlines "${report}")
list(LENGTH newlines readme_report_lines)
# The size with a comma between thousands, as the other documents write it.
while(readme_report_bytes MATCHES "^([0-9]+)([0-9][0-9][0-9])(,.*)?$")
  set(readme_report_bytes "${CMAKE_MATCH_1},${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
endwhile()
string(REGEX MATCH "^[^\n]*\n[^\n]*" readme_report_start "${report}")
string(REPLACE "\n" "\n    " readme_report_start "    ${readme_report_start}")
