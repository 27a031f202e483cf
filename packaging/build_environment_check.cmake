# SPDX-License-Identifier: MIT
# The package test package_build_environment, run as a script (cmake -P) with record (the
# .buildinfo beside the packages), dpkg_query and required_files: each "PACKAGE (= VERSION)" of
# the record's Installed-Build-Depends is installed at that version, and the owner of each
# required file (the compiler, the linker, CMake, the libraries the program carries) is among
# them. Where dpkg-query is missing at configure, packaging/build_environment_tests.cmake
# registers a skip in its place.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${record}")
  message(FATAL_ERROR "${record} is missing: the package step writes it")
endif()
file(READ "${record}" text)
foreach(field Format Source Version Build-Architecture Installed-Build-Depends)
  if(NOT text MATCHES "(^|\n)${field}:")
    message(FATAL_ERROR "${record} has no ${field} field")
  endif()
endforeach()
string(REGEX MATCH "\nInstalled-Build-Depends:\n( [^\n]+\n)+" depends "${text}")
string(REGEX MATCHALL " [^ ,\n]+ \\(= [^)]+\\)" entries "${depends}")
list(LENGTH entries count)
if(count EQUAL 0)
  message(FATAL_ERROR "${record} names no package in Installed-Build-Depends")
endif()
set(names "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^ ([^ ]+) \\(= ([^)]+)\\)$" "\\1;\\2" entry "${entry}")
  list(GET entry 0 package)
  list(GET entry 1 version)
  list(APPEND names "${package}")
  list(APPEND recorded "${package} ${version}")
endforeach()
execute_process(COMMAND "${dpkg_query}" -W "-f=\${binary:Package} \${Version}\n" ${names}
                OUTPUT_VARIABLE installed RESULT_VARIABLE status ERROR_VARIABLE errors
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${record} names packages that dpkg does not have: ${errors}")
endif()
# Each as "PACKAGE VERSION", without an architecture qualifier (PACKAGE:ARCH), on both sides.
string(REPLACE "\n" ";" installed "${installed}")
list(TRANSFORM installed REPLACE "^([^ :]+)(:[^ ]+)? " "\\1 ")
list(TRANSFORM recorded REPLACE "^([^ :]+)(:[^ ]+)? " "\\1 ")
list(TRANSFORM names REPLACE ":.*$" "" OUTPUT_VARIABLE bare_names)
foreach(line IN LISTS recorded)
  if(NOT line IN_LIST installed)
    message(FATAL_ERROR "${record} names ${line}, which dpkg does not have at that version")
  endif()
endforeach()
foreach(file IN LISTS required_files)
  file(REAL_PATH "${file}" path)
  execute_process(COMMAND "${dpkg_query}" -S "${path}" OUTPUT_VARIABLE owner RESULT_VARIABLE status
                  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  # dpkg may know a file below /usr by its path outside, where /bin and /lib are links into /usr.
  if(NOT status EQUAL 0 AND path MATCHES "^/usr(/(s?bin|lib[^/]*)/.*)$")
    execute_process(COMMAND "${dpkg_query}" -S "${CMAKE_MATCH_1}" OUTPUT_VARIABLE owner
                    RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg does not know ${path}, which the build used")
  endif()
  string(REGEX REPLACE "[:,].*$" "" owner "${owner}")
  if(NOT owner IN_LIST bare_names)
    message(FATAL_ERROR "${record} does not name ${owner}, which owns ${path}")
  endif()
endforeach()
message(STATUS "${record}: ${count} packages, each at the version dpkg has")
