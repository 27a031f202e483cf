# SPDX-License-Identifier: MIT
# Read before project(). A compiler that a preset names but that is not installed would stop
# project() with a message that names no package; this one names it. (The toolchain files check
# their own cross compilers.)
if(CMAKE_CXX_COMPILER AND NOT IS_ABSOLUTE "${CMAKE_CXX_COMPILER}")
  find_program(BRACKET_REPORT_CXX_COMPILER ${CMAKE_CXX_COMPILER})
  if(NOT BRACKET_REPORT_CXX_COMPILER)
    unset(BRACKET_REPORT_CXX_COMPILER CACHE)
    string(REGEX REPLACE "\\+\\+$" "" package "${CMAKE_CXX_COMPILER}")
    if(package STREQUAL "g")
      set(package g++)
    endif()
    message(FATAL_ERROR
      "${CMAKE_CXX_COMPILER} was not found. Install it (on Debian: apt-get install ${package}).")
  endif()
  set(CMAKE_CXX_COMPILER ${BRACKET_REPORT_CXX_COMPILER})
endif()
