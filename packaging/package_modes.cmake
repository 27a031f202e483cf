# SPDX-License-Identifier: MIT
# Run by CPack on the files it is about to package (CPACK_PRE_BUILD_SCRIPTS): every folder, the
# top one included, gets mode 0755, set outright rather than through the builder's umask; and
# every entry gets the packages' date (SOURCE_DATE_EPOCH, where configuring took one) as its time.
# rpmbuild only lowers a time newer than that date to it, so a file that an earlier build of this
# folder made (the manual page, the changelog, the copyright) would keep its older time in the
# RPM after a new commit, where a fresh clone's has the date.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(packaged_folders "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(path IN LISTS entries)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    list(APPEND packaged_folders "${path}")
  endif()
endforeach()
file(CHMOD ${packaged_folders} DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(DEFINED CPACK_BRACKET_REPORT_SOURCE_DATE_EPOCH)
  find_program(touch_program touch)
  if(NOT touch_program)
    message(FATAL_ERROR "touch was not found, which dating the packages' files needs. Install it "
                        "(on Debian: apt-get install coreutils).")
  endif()
  execute_process(COMMAND "${touch_program}" -h -d "@${CPACK_BRACKET_REPORT_SOURCE_DATE_EPOCH}"
                          -- "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" ${entries}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
