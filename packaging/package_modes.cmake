# SPDX-License-Identifier: MIT
# Run by CPack on the files it is about to package (CPACK_PRE_BUILD_SCRIPTS): every folder, the
# top one included, gets mode 0755, set outright rather than through the builder's umask.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(packaged_folders "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(path IN LISTS folders)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    list(APPEND packaged_folders "${path}")
  endif()
endforeach()
file(CHMOD ${packaged_folders} DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
