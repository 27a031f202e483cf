# SPDX-License-Identifier: MIT
# The source tarball that distributions build from, bracket-report-<version>.tar.gz in the build
# folder: what git tracks at the checked-out commit, under one folder, made by git archive with
# the modes of a umask of 022, so that every clone of one commit makes the same bytes. It needs a
# git checkout of the source; built from an unpacked tarball, the build says so and makes none.
find_program(BRACKET_REPORT_GIT git)
set(source_checkout "")
if(BRACKET_REPORT_GIT)
  execute_process(COMMAND ${BRACKET_REPORT_GIT} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE source_checkout OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_status ERROR_QUIET)
  if(NOT git_status EQUAL 0)
    set(source_checkout "")
  endif()
endif()
set(source_tarball_name ${package_name}-${PROJECT_VERSION})
if(source_checkout AND source_checkout STREQUAL PROJECT_SOURCE_DIR)
  add_custom_target(source_tarball ALL
    COMMAND ${BRACKET_REPORT_GIT} -C ${PROJECT_SOURCE_DIR} -c tar.umask=0022 archive --format=tar.gz -9
            --prefix=${source_tarball_name}/ -o ${PROJECT_BINARY_DIR}/${source_tarball_name}.tar.gz
            HEAD
    BYPRODUCTS ${PROJECT_BINARY_DIR}/${source_tarball_name}.tar.gz
    COMMENT "Making ${source_tarball_name}.tar.gz of the committed sources"
    VERBATIM)
  message(STATUS "Source tarball: ${source_tarball_name}.tar.gz, of what git tracks at HEAD")
elseif(NOT BRACKET_REPORT_GIT)
  message(STATUS "Source tarball: none, since git is not installed (on Debian: apt-get install git)")
else()
  message(STATUS "Source tarball: none, since ${PROJECT_SOURCE_DIR} is not a git checkout")
endif()
