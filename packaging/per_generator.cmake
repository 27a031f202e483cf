# SPDX-License-Identifier: MIT
# Read by CPack once for each package it makes, with CPACK_GENERATOR naming that package's kind.

if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_DEBIAN_INSTALL_CMAKE_PROJECTS}")
  # CPack says when a package gets no Depends; a static program needing none is the intent.
  if(NOT CPACK_DEBIAN_PACKAGE_SHLIBDEPS)
    set(CMAKE_MESSAGE_LOG_LEVEL NOTICE)
  endif()
endif()
