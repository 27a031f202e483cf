# SPDX-License-Identifier: MIT
# Runs a GoogleTest suite as one test, through its emulator:
#   cmake -Dsuite=PROGRAM -Demulator=EMULATOR -P run_suite.cmake
# It passes only when the suite exits with status 0 and says that at least one test passed: a run
# that reports every test passed and then fails, or runs no test, is a failure.
execute_process(COMMAND ${emulator} ${suite} OUTPUT_VARIABLE out ERROR_VARIABLE out
                RESULT_VARIABLE status)
message("${out}")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${suite} ended with status \"${status}\"")
endif()
if(NOT out MATCHES "\\[  PASSED  \\] [1-9][0-9]* tests?\\.")
  message(FATAL_ERROR "${suite} passed no test")
endif()
