# SPDX-License-Identifier: MIT
# Registers, in place of a check that cannot run in this build, the test NAME that skips with
# REASON, or fails with it where BRACKET_REPORT_NO_SKIP is set in its environment: a check's
# missing tool is decided here, at configure, and told at every test run.
function(add_skipped_test name reason)
  add_test(NAME ${name} COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/skip "${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 ${ARGN})
endfunction()

