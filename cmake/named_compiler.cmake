# SPDX-License-Identifier: MIT
# Read before project(). A compiler that a preset names but that is not installed would stop
# project() with a message that names no package; this one names it. (The toolchain files check
# their own cross compilers.)
include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)
if(CMAKE_CXX_COMPILER AND NOT IS_ABSOLUTE "${CMAKE_CXX_COMPILER}")
  # clang++ comes with clang, g++ with g++.
  string(REGEX REPLACE "\\+\\+$" "" package "${CMAKE_CXX_COMPILER}")
  if(package STREQUAL "g")
    set(package g++)
  endif()
  bracket_report_find_tool(BRACKET_REPORT_CXX_COMPILER ${CMAKE_CXX_COMPILER} ${package})
  set(CMAKE_CXX_COMPILER ${BRACKET_REPORT_CXX_COMPILER})
endif()
