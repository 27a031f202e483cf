# SPDX-License-Identifier: MIT
# Prints the number of CTest jobs that a workflow's test step runs, for .ci/run's pool. It is
# written once, where CTest reads it: the "jobs" of the test presets' common base, "test-run", in
# cmake/presets/common.json.
#   cmake -P .ci/workflow_jobs.cmake
file(READ ${CMAKE_CURRENT_LIST_DIR}/../cmake/presets/common.json presets)
string(JSON preset_count LENGTH "${presets}" testPresets)
set(jobs "")
math(EXPR last "${preset_count} - 1")
foreach(index RANGE ${last})
  string(JSON name GET "${presets}" testPresets ${index} name)
  if(name STREQUAL "test-run")
    string(JSON jobs GET "${presets}" testPresets ${index} execution jobs)
  endif()
endforeach()
if(NOT jobs MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "cmake/presets/common.json gives the test preset \"test-run\" no number of "
                      "jobs")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${jobs}")
