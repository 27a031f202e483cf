# SPDX-License-Identifier: MIT
# A software bill of materials beside each package, in CycloneDX's JSON (PACKAGE.cdx.json): the
# program, its version and licence and the hashes of every file the package ships, and each
# component the program carries (packaging/third_party.cmake's sbom_components, the data the
# notices are written from) with its Debian package, source package, licence, supplier and where
# its source is kept. packaging/sbom_write.cmake writes it once CPack has made the packages, from
# the packaged bytes. Included from packaging/package.cmake before CPack, after
# packaging/third_party.cmake.
set(CPACK_BRACKET_REPORT_SBOM_PROGRAM "${PROJECT_NAME}|${PROJECT_VERSION}|MIT|${package_name}-${PROJECT_VERSION}.tar.gz")
set(CPACK_BRACKET_REPORT_SBOM_COMPONENTS "${sbom_components}")
# The parts of the program under licences of their own, each with its copyright line.
set(sbom_parts "")
foreach(part IN LISTS embedded_parts linked_parts)
  string(REPLACE "|" ";" part "${part}")
  list(GET part 0 part_name)
  list(GET part 2 holder)
  list(GET part 4 spdx_licence)
  list(APPEND sbom_parts "${part_name}|${holder}|${spdx_licence}")
endforeach()
set(CPACK_BRACKET_REPORT_SBOM_PARTS "${sbom_parts}")
# Package URLs name a Debian package by its release (distro=debian-12), read here.
set(CPACK_BRACKET_REPORT_SBOM_DISTRO "")
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_id REGEX "^ID=")
  file(STRINGS /etc/os-release os_version REGEX "^VERSION_ID=")
  string(REGEX REPLACE "^ID=\"?([^\"]*)\"?$" "\\1" os_id "${os_id}")
  string(REGEX REPLACE "^VERSION_ID=\"?([^\"]*)\"?$" "\\1" os_version "${os_version}")
  if(os_id STREQUAL "debian" AND os_version)
    set(CPACK_BRACKET_REPORT_SBOM_DISTRO "debian-${os_version}")
  endif()
endif()
set(CPACK_BRACKET_REPORT_CMAKE_VERSION ${CMAKE_VERSION})
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sbom_write.cmake)
