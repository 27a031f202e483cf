# SPDX-License-Identifier: MIT
# The bounds the tests and CI hold the program to, included by the build where it reads them; run
# as a script,
#   cmake -P cmake/bounds.cmake
# it prints each as NAME=VALUE, with the CTest jobs of a workflow's test step as the presets give
# them, for tools/check_documents and .ci/run.

# A run of the program takes milliseconds, even under emulation; one that outlasts this many
# seconds is taken for one that never ends. Every check that runs the program is held to it.
set(program_run_bound 5)

# The release run's cost, held to its bounds by the `program_cost` test (bench/cost.cmake): at most
# these many instructions and KiB of peak memory, those of a statically linked program of this
# machine.
set(release_instruction_bound 565000)
set(release_memory_bound_kib 1400)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # The jobs are those of the test presets' common base, "test-run".
  file(READ ${CMAKE_CURRENT_LIST_DIR}/presets/common.json presets)
  string(JSON preset_count LENGTH "${presets}" testPresets)
  set(workflow_test_jobs "")
  math(EXPR last "${preset_count} - 1")
  foreach(index RANGE ${last})
    string(JSON name GET "${presets}" testPresets ${index} name)
    if(name STREQUAL "test-run")
      string(JSON workflow_test_jobs GET "${presets}" testPresets ${index} execution jobs)
    endif()
  endforeach()
  if(NOT workflow_test_jobs MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "cmake/presets/common.json gives the test preset \"test-run\" no number "
                        "of jobs")
  endif()
  foreach(bound program_run_bound release_instruction_bound release_memory_bound_kib
                workflow_test_jobs)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${bound}=${${bound}}")
  endforeach()
endif()
