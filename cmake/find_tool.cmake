# SPDX-License-Identifier: MIT
# Sets the cache entry `variable` to the full path of the program `name`, or stops at configure,
# naming the Debian `package` that brings it.
function(bracket_report_find_tool variable name package)
  find_program(${variable} ${name})
  if(NOT ${variable})
    message(FATAL_ERROR "${name} was not found. Install it (on Debian: apt-get install ${package}).")
  endif()
endfunction()
