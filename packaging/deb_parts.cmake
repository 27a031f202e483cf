# SPDX-License-Identifier: MIT
# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS). A Debian package is an ar
# archive whose three parts CPack writes as files first, so the archive would keep the modes that
# the builder's umask gave them; it is made again by ar in its deterministic mode, which gives
# every part mode 0644, owner 0 and time 0, in the same order.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(parts_folder "${CPACK_TOPLEVEL_DIRECTORY}/deb_parts")
  file(REMOVE_RECURSE "${parts_folder}")
  file(MAKE_DIRECTORY "${parts_folder}")
  execute_process(COMMAND "${CPACK_BRACKET_REPORT_AR}" t "${package}"
                  OUTPUT_VARIABLE parts OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" parts "${parts}")
  execute_process(COMMAND "${CPACK_BRACKET_REPORT_AR}" x "${package}"
                  WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${package}")
  execute_process(COMMAND "${CPACK_BRACKET_REPORT_AR}" rcD "${package}" ${parts}
                  WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
