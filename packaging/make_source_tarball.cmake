# SPDX-License-Identifier: MIT
# Makes the source tarball (packaging/source_tarball.cmake says what it holds), from the variables
# CPACK_BRACKET_REPORT_GIT, _SOURCE_DIR, _SOURCE_TARBALL, _SOURCE_PREFIX and _RECIPES (the folder
# of the recipes' written files, each at its path in the tarball): run by CPack after each package
# it makes (CPACK_POST_BUILD_SCRIPTS), where it acts once, after the binary tarball, or with -P by
# the source_tarball target.
if(DEFINED CPACK_GENERATOR AND NOT CPACK_GENERATOR STREQUAL "TGZ")
  return()
endif()
message(STATUS "Making ${CPACK_BRACKET_REPORT_SOURCE_TARBALL} of the committed sources")
# The written recipes are files, not links: the glob follows none.
cmake_policy(SET CMP0009 NEW)
# The recipes' written files must be there: a glob of an empty folder's name would read the root.
if(NOT IS_DIRECTORY "${CPACK_BRACKET_REPORT_RECIPES}")
  message(FATAL_ERROR "The recipes' written files are not in \"${CPACK_BRACKET_REPORT_RECIPES}\" "
                      "(CPACK_BRACKET_REPORT_RECIPES)")
endif()
# Each --add-file lands in the folder of the last --prefix before it; the last --prefix is HEAD's.
file(GLOB_RECURSE written RELATIVE "${CPACK_BRACKET_REPORT_RECIPES}"
     "${CPACK_BRACKET_REPORT_RECIPES}/*")
set(added "")
foreach(file IN LISTS written)
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND added "--prefix=${CPACK_BRACKET_REPORT_SOURCE_PREFIX}${folder}/"
       "--add-file=${CPACK_BRACKET_REPORT_RECIPES}/${file}")
endforeach()
execute_process(
  COMMAND "${CPACK_BRACKET_REPORT_GIT}" -C "${CPACK_BRACKET_REPORT_SOURCE_DIR}" -c tar.umask=0022
          archive --format=tar.gz -9 ${added} "--prefix=${CPACK_BRACKET_REPORT_SOURCE_PREFIX}"
          -o "${CPACK_BRACKET_REPORT_SOURCE_TARBALL}" HEAD
  COMMAND_ERROR_IS_FATAL ANY)
