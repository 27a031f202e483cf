# SPDX-License-Identifier: MIT
# The bounds the tests and CI hold the program to, included by the build where it reads them; run
# as a script,
#   cmake -P cmake/bounds.cmake
# it prints each as NAME=VALUE, for tools/check_documents.

# A run of the program takes milliseconds, even under emulation; one that outlasts this many
# seconds is taken for one that never ends. Every check that runs the program is held to it.
set(program_run_bound 5)

# The release run's cost, held to its bounds by the `program_cost` test (bench/cost.cmake): at most
# these many instructions and KiB of peak memory, those of a statically linked program of this
# machine.
set(release_instruction_bound 565000)
set(release_memory_bound_kib 1400)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(bound program_run_bound release_instruction_bound release_memory_bound_kib)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${bound}=${${bound}}")
  endforeach()
endif()
