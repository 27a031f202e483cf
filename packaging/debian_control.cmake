# SPDX-License-Identifier: MIT
# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS), before
# package_order.cmake. CPack's Debian generator has no setting for the Built-Using field
# (Debian Policy 7.8), nor for Static-Built-Using (deb-control(5)), which names the source
# packages linked in statically for the security teams that track what to rebuild after an
# update of them: both are added to the control file of the Debian package made, with the same
# value, since all that the program carries from the toolchain is linked statically; the control archive is made again with the same entries, in the same order,
# with the times and modes they had.
if(NOT CPACK_BRACKET_REPORT_BUILT_USING)
  return()
endif()
foreach(tool ar tar gzip touch)
  find_program(${tool}_program ${tool})
  if(NOT ${tool}_program)
    message(FATAL_ERROR "${tool} was not found, which adding Built-Using to the Debian package "
                        "needs.")
  endif()
endforeach()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(parts_folder "${CPACK_TOPLEVEL_DIRECTORY}/control_parts")
  file(REMOVE_RECURSE "${parts_folder}")
  file(MAKE_DIRECTORY "${parts_folder}/control")
  execute_process(COMMAND "${ar_program}" x "${package}" control.tar.gz
                  WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${tar_program}" -tzf control.tar.gz
                  WORKING_DIRECTORY "${parts_folder}"
                  OUTPUT_VARIABLE entries OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" entries "${entries}")
  execute_process(COMMAND "${tar_program}" -xpzf ../control.tar.gz
                  WORKING_DIRECTORY "${parts_folder}/control" COMMAND_ERROR_IS_FATAL ANY)
  set(control "${parts_folder}/control/control")
  file(READ "${control}" fields)
  if(fields MATCHES "(^|\n)(Static-)?Built-Using:")
    message(FATAL_ERROR "${package} has a Built-Using field already.")
  endif()
  file(TIMESTAMP "${control}" control_time "%s" UTC)
  string(REGEX REPLACE "\n+$" "" fields "${fields}")
  file(WRITE "${control}" "${fields}\nBuilt-Using: ${CPACK_BRACKET_REPORT_BUILT_USING}\n"
       "Static-Built-Using: ${CPACK_BRACKET_REPORT_BUILT_USING}\n")
  execute_process(COMMAND "${touch_program}" -d "@${control_time}" "${control}"
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND "${tar_program}" --owner=0 --group=0 --numeric-owner --format=gnu --no-recursion
            -cf - ${entries}
    COMMAND "${gzip_program}" -9 -n
    WORKING_DIRECTORY "${parts_folder}/control" OUTPUT_FILE "${parts_folder}/control.tar.gz"
    COMMAND_ERROR_IS_FATAL ANY)
  # ar replaces the member where it stands, so the parts keep Debian's order.
  execute_process(COMMAND "${ar_program}" r "${package}" control.tar.gz
                  WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
