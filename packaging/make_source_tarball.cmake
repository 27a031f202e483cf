# SPDX-License-Identifier: MIT
# Makes the source tarball (packaging/source_tarball.cmake says what it holds), from the variables
# CPACK_BRACKET_REPORT_GIT, _SOURCE_DIR, _SOURCE_TARBALL and _SOURCE_PREFIX: run by CPack after
# each package it makes (CPACK_POST_BUILD_SCRIPTS), where it acts once, after the binary tarball,
# or with -P by the source_tarball target.
if(DEFINED CPACK_GENERATOR AND NOT CPACK_GENERATOR STREQUAL "TGZ")
  return()
endif()
message(STATUS "Making ${CPACK_BRACKET_REPORT_SOURCE_TARBALL} of the committed sources")
execute_process(
  COMMAND "${CPACK_BRACKET_REPORT_GIT}" -C "${CPACK_BRACKET_REPORT_SOURCE_DIR}" -c tar.umask=0022
          archive --format=tar.gz -9 "--prefix=${CPACK_BRACKET_REPORT_SOURCE_PREFIX}"
          -o "${CPACK_BRACKET_REPORT_SOURCE_TARBALL}" HEAD
  COMMAND_ERROR_IS_FATAL ANY)
