# SPDX-License-Identifier: MIT
# Read by CPack once for each package it makes, with CPACK_GENERATOR naming that package's kind,
# before it installs the build into the package's folder.

# The date configuring took (packaging/source_date.cmake), in CPack's environment before anything
# is installed, since the strip that installing runs dates a Windows program by it, and the
# Debian generator, rpmbuild and the scripts CPack runs date the packages' files by it.
if(DEFINED CPACK_BRACKET_REPORT_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_BRACKET_REPORT_SOURCE_DATE_EPOCH}")
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_DEBIAN_INSTALL_CMAKE_PROJECTS}")
  # CPack says when a package gets no Depends; a static program needing none is the intent.
  if(NOT CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    set(CMAKE_MESSAGE_LOG_LEVEL NOTICE)
  endif()
endif()
