# SPDX-License-Identifier: MIT
# The time every package is dated by, SOURCE_DATE_EPOCH, so that every build of one commit makes
# the same bytes with nothing exported: the builder's own where the environment sets it, else the
# time of the checked-out commit in a git checkout, else the commit time that an unpacked source
# tarball records (packaging/source_date_epoch); in a copy that is neither, none. Configuring says
# which it took. CPack, rpmbuild and the packaging scripts get it through
# packaging/per_generator.cmake. Sets `source_checkout` to the checkout's root where the
# source is one, or to nothing.
find_program(BRACKET_REPORT_GIT git)
set(source_checkout "")
if(BRACKET_REPORT_GIT)
  execute_process(COMMAND ${BRACKET_REPORT_GIT} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE source_checkout OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_status ERROR_QUIET)
  if(NOT git_status EQUAL 0 OR NOT source_checkout STREQUAL PROJECT_SOURCE_DIR)
    set(source_checkout "")
  endif()
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(source_date_from "the environment")
elseif(source_checkout)
  execute_process(COMMAND ${BRACKET_REPORT_GIT} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(source_date_from "the last commit")
  # A new commit dates the packages anew: HEAD's log changes with every commit and checkout.
  execute_process(COMMAND ${BRACKET_REPORT_GIT} -C ${PROJECT_SOURCE_DIR} rev-parse
                          --path-format=absolute --git-path logs/HEAD
                  OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(head_log AND EXISTS "${head_log}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
  endif()
else()
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/source_date_epoch recorded REGEX "^[^#]")
  set(source_date_epoch "${recorded}")
  set(source_date_from "packaging/source_date_epoch, which the source tarball records")
  if(source_date_epoch MATCHES "Format")
    # A copy of the sources with no commit to date them by: the program builds as well, and the
    # packages have the times the files were made.
    message(STATUS "Package date: none, since ${PROJECT_SOURCE_DIR} is neither a git checkout nor "
                   "an unpacked source tarball; set SOURCE_DATE_EPOCH for packages that are the "
                   "same bytes from every build")
    return()
  endif()
endif()
if(NOT source_date_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH from ${source_date_from} is \"${source_date_epoch}\", "
                      "not a number of seconds since 1970.")
endif()
message(STATUS "Package date: SOURCE_DATE_EPOCH ${source_date_epoch}, from ${source_date_from}")
set(CPACK_BRACKET_REPORT_SOURCE_DATE_EPOCH ${source_date_epoch})
