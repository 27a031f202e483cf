# SPDX-License-Identifier: MIT
# The package test package_build_environment: the record of the build's environment beside the
# packages (packaging/build_environment.cmake) names each package at the version dpkg has
# installed, and names the owners of the compiler, the linker, CMake and the libraries the
# program carries and the programs the build runs. Included from packaging/package_tests.cmake.
if(NOT build_environment_record)
  return()
endif()
find_program(BRACKET_REPORT_CHECK_dpkg_query_environment dpkg-query)
# The programs the build runs beside the toolchain (packaging/build_environment.cmake) too.
set(required_files ${CMAKE_CXX_COMPILER} ${CMAKE_LINKER} ${CMAKE_COMMAND} ${all_files})
foreach(tool IN LISTS environment_tools)
  if(environment_tool_${tool})
    list(APPEND required_files ${environment_tool_${tool}})
  endif()
endforeach()
if(source_checkout)
  list(APPEND required_files ${BRACKET_REPORT_GIT})
endif()
# A sysroot's files are of packages unpacked there, which the record does not name
# (packaging/build_environment.cmake).
if(BRACKET_REPORT_SYSROOT)
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" sysroot_expression "${BRACKET_REPORT_SYSROOT}")
  list(FILTER required_files EXCLUDE REGEX "^${sysroot_expression}/")
endif()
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

# The package test package_build_environment_dpkg: the record read by dpkg's own Perl modules
# (packaging/build_environment_dpkg_check.pl), which name the files of the release but the record
# and the checksums file, and the Essential packages.
find_program(BRACKET_REPORT_CHECK_perl_environment perl)
set(record_dpkg_skip "")
if(NOT BRACKET_REPORT_CHECK_dpkg_query_environment)
  set(record_dpkg_skip "dpkg-query was not found at configure (on Debian: apt-get install dpkg)")
elseif(NOT BRACKET_REPORT_CHECK_perl_environment)
  set(record_dpkg_skip "perl was not found at configure (on Debian: apt-get install perl-base)")
else()
  execute_process(COMMAND ${BRACKET_REPORT_CHECK_perl_environment} -MDpkg::Control
                          -MDpkg::Checksums -MDpkg::Deps -e 1
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(record_dpkg_skip
        "dpkg's Perl modules were not found at configure (on Debian: apt-get install libdpkg-perl)")
  endif()
endif()
set(record_named_files ${CPACK_BRACKET_REPORT_RELEASE_FILES})
list(REMOVE_ITEM record_named_files ${build_environment_record})
if(record_dpkg_skip)
  add_skipped_test(package_build_environment_dpkg "${record_dpkg_skip}" LABELS package)
else()
  add_test(NAME package_build_environment_dpkg
           COMMAND ${BRACKET_REPORT_CHECK_perl_environment}
                   ${CMAKE_CURRENT_LIST_DIR}/build_environment_dpkg_check.pl
                   ${build_environment_record} ${BRACKET_REPORT_CHECK_dpkg_query_environment}
                   ${record_named_files})
  set_tests_properties(package_build_environment_dpkg PROPERTIES LABELS package)
endif()
list(APPEND package_tests package_build_environment_dpkg)
