# SPDX-License-Identifier: MIT
# The release run's cost, held to its bounds (cmake/bounds.cmake) by the `program_cost` test: no
# more instructions than the same work in plain C (bench/plain_c_report.c), and at most the bounds'
# instructions and KiB of peak memory. The bounds are those of a statically linked program of this
# machine, so the test is registered for a native optimised build linked statically, and skipped,
# saying why, where valgrind, GNU time or a C compiler is missing.
include(${PROJECT_SOURCE_DIR}/cmake/bounds.cmake)
include(${PROJECT_SOURCE_DIR}/tools/skip.cmake)

if(CMAKE_CROSSCOMPILING OR NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR BRACKET_REPORT_SANITIZE
   OR program_link STREQUAL "dynamic")
  message(STATUS "Cost check: none, since its bounds are those of a native optimised program "
                 "linked statically")
  return()
endif()
find_program(BRACKET_REPORT_VALGRIND valgrind)
find_program(BRACKET_REPORT_GNU_TIME time PATHS /usr/bin NO_DEFAULT_PATH)
find_program(BRACKET_REPORT_HOST_CC NAMES gcc cc)
foreach(tool cc:HOST_CC valgrind:VALGRIND "GNU time:GNU_TIME")
  string(REPLACE ":" ";" tool "${tool}")
  list(GET tool 0 name)
  list(GET tool 1 variable)
  if(NOT EXISTS "${BRACKET_REPORT_${variable}}")
    # A path the builder gave that does not exist is named; one that was not found is not.
    set(given "")
    if(BRACKET_REPORT_${variable})
      set(given " at ${BRACKET_REPORT_${variable}} (BRACKET_REPORT_${variable})")
    endif()
    string(CONCAT why "${name} was not found${given} "
                      "(on Debian: apt-get install gcc valgrind time)")
    add_skipped_test(program_cost "${why}" LABELS cost)
    message(STATUS "Cost check: program_cost skips, since ${why}")
    return()
  endif()
endforeach()
add_test(NAME program_cost COMMAND ${CMAKE_COMMAND}
  -Dprogram=$<TARGET_FILE:bracket_report>
  -Dplain_c_source=${CMAKE_CURRENT_LIST_DIR}/plain_c_report.c
  -Dcc=${BRACKET_REPORT_HOST_CC} -Dvalgrind=${BRACKET_REPORT_VALGRIND}
  -Dgnu_time=${BRACKET_REPORT_GNU_TIME}
  -Dinstruction_bound=${release_instruction_bound} -Dmemory_bound_kib=${release_memory_bound_kib}
  -Dwork=${PROJECT_BINARY_DIR}/cost
  -P ${CMAKE_CURRENT_LIST_DIR}/cost_check.cmake)
set_tests_properties(program_cost PROPERTIES LABELS cost)
message(STATUS "Cost check: program_cost, at most ${release_instruction_bound} instructions and "
               "${release_memory_bound_kib} KiB")
