# SPDX-License-Identifier: MIT
# Measures the whole run of `program` and fails if it costs more instructions than the same work
# in plain C, or more than `instruction_bound` instructions or `memory_bound_kib` KiB of peak
# memory. Its tools were found at configure (bench/cost.cmake), which registers a skip in its
# place where one is missing:
#   cmake -Dprogram=P -Dplain_c_source=C -Dcc=CC -Dvalgrind=V -Dgnu_time=T
#         -Dinstruction_bound=N -Dmemory_bound_kib=K -Dwork=DIR -P cost_check.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

execute_process(COMMAND ${cc} -std=c11 -O2 -fPIE -static-pie ${plain_c_source}
                        -o ${work}/plain_c_report
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${plain_c_source} did not build (${status})")
endif()

# Both must do the whole work: exit 0 and print the same report.
foreach(name program plain_c)
  if(name STREQUAL "program")
    set(run ${program})
  else()
    set(run ${work}/plain_c_report)
  endif()
  execute_process(COMMAND ${run} OUTPUT_VARIABLE report_${name} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run} ended with status \"${status}\"")
  endif()
  # The C library's start-up reads every environment variable, so the count moves with the
  # environment's size: both are counted in an empty one.
  execute_process(COMMAND env -i ${valgrind} --tool=callgrind --callgrind-out-file=/dev/null ${run}
                  OUTPUT_QUIET ERROR_VARIABLE callgrind RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT callgrind MATCHES "Collected : ([0-9]+)\n")
    message(FATAL_ERROR "callgrind gave no count for ${run} (${status}):\n${callgrind}")
  endif()
  set(instructions_${name} ${CMAKE_MATCH_1})
endforeach()
if(NOT report_program STREQUAL report_plain_c)
  message(FATAL_ERROR "the plain-C program prints another report than ${program}")
endif()

execute_process(COMMAND ${gnu_time} -f "%M" ${program} OUTPUT_QUIET ERROR_VARIABLE peak
                RESULT_VARIABLE status)
string(STRIP "${peak}" peak)
if(NOT status EQUAL 0 OR NOT peak MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no peak memory was measured (${status}): ${peak}")
endif()

message("whole run: ${instructions_program} instructions (plain C: ${instructions_plain_c}), "
        "${peak} KiB peak")
if(instructions_program GREATER instructions_plain_c)
  message(FATAL_ERROR "the run costs more instructions than the same work in plain C")
endif()
if(instructions_program GREATER instruction_bound OR peak GREATER memory_bound_kib)
  message(FATAL_ERROR "the run costs more than ${instruction_bound} instructions or "
                      "${memory_bound_kib} KiB")
endif()
