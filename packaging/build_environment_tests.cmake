# SPDX-License-Identifier: MIT
# The package test package_build_environment: the record of the build's environment beside the
# packages (packaging/build_environment.cmake) names each package at the version dpkg has
# installed, and names the owners of the compiler, the linker, CMake and the libraries the
# program carries. Included from packaging/package_tests.cmake.
if(NOT build_environment_record)
  return()
endif()
find_program(BRACKET_REPORT_CHECK_dpkg_query_environment dpkg-query)
set(required_files ${CMAKE_CXX_COMPILER} ${CMAKE_LINKER} ${CMAKE_COMMAND} ${all_files})
if(BRACKET_REPORT_CHECK_dpkg_query_environment)
  add_test(NAME package_build_environment
           COMMAND ${CMAKE_COMMAND} -D record=${build_environment_record}
                   -D dpkg_query=${BRACKET_REPORT_CHECK_dpkg_query_environment}
                   -D "required_files=${required_files}"
                   -P ${CMAKE_CURRENT_LIST_DIR}/build_environment_check.cmake)
  set_tests_properties(package_build_environment PROPERTIES LABELS package)
else()
  add_skipped_test(package_build_environment
                   "dpkg-query was not found at configure (on Debian: apt-get install dpkg)"
                   LABELS package)
endif()
list(APPEND package_tests package_build_environment)
