# SPDX-License-Identifier: MIT
# A software bill of materials beside each package, in CycloneDX's JSON (PACKAGE.cdx.json): the
# program, its version and licence and the hashes of every file the package ships, and each
# component the program carries (packaging/third_party.cmake's sbom_components, the data the
# notices are written from) with its Debian package, source package, licence, supplier and where
# its source is kept, and inside each the parts of the notices that come from it; and the source
# tarball, by its SHA-256. packaging/sbom_write.cmake writes it once CPack has made the packages,
# from the packaged bytes. Included from packaging/package.cmake before CPack, after
# packaging/third_party.cmake (whose all_files, owned_files and owners are the components'
# libraries and their Debian packages).
set(CPACK_BRACKET_REPORT_SBOM_PROGRAM "${PROJECT_NAME}|${PROJECT_VERSION}|MIT|${package_name}-${PROJECT_VERSION}.tar.gz")
set(CPACK_BRACKET_REPORT_SBOM_COMPONENTS "${sbom_components}")
# The parts of the program under licences of their own, each with its copyright line and the
# Debian packages it comes from: those whose library archives hold a member that the notices
# attribute to it (member_attributions, the first that matches, as the link map check reads them),
# found by listing the archives. A part is name|copyright|licence|packages (between ",").
foreach(file IN LISTS all_files)
  list(FIND owned_files "${file}" at)
  if(at LESS 0 OR NOT CMAKE_AR)
    continue()
  endif()
  list(GET owners ${at} owner)
  get_filename_component(archive "${file}" NAME)
  execute_process(COMMAND ${CMAKE_AR} t "${file}" OUTPUT_VARIABLE members
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "\n" ";" members "${members}")
  list(REMOVE_DUPLICATES members)
  foreach(member IN LISTS members)
    foreach(attribution IN LISTS member_attributions)
      string(FIND "${attribution}" "|" bar REVERSE)
      string(SUBSTRING "${attribution}" 0 ${bar} pattern)
      math(EXPR bar "${bar} + 1")
      string(SUBSTRING "${attribution}" ${bar} -1 attributed)
      if("${archive}(${member})" MATCHES "^(${pattern})$")
        string(MAKE_C_IDENTIFIER "${attributed}" id)
        if(NOT "${owner}" IN_LIST part_packages_${id})
          list(APPEND part_packages_${id} "${owner}")
        endif()
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
set(sbom_parts "")
foreach(part IN LISTS embedded_parts linked_parts)
  string(REPLACE "|" ";" part "${part}")
  list(GET part 0 part_name)
  list(GET part 2 holder)
  list(GET part 4 spdx_licence)
  string(MAKE_C_IDENTIFIER "${part_name}" id)
  list(JOIN part_packages_${id} "," packages)
  list(APPEND sbom_parts "${part_name}|${holder}|${spdx_licence}|${packages}")
endforeach()
set(CPACK_BRACKET_REPORT_SBOM_PARTS "${sbom_parts}")
# The source distribution's hash, of the tarball that packaging/make_source_tarball.cmake makes of
# this checkout's commit: the SBOM's script makes a copy of it to hash, since the packages come
# before the tarball, and a cross build, which makes none, names the native build's.
set(CPACK_BRACKET_REPORT_SBOM_SOURCE "")
if(source_checkout)
  set(CPACK_BRACKET_REPORT_SBOM_SOURCE ${CMAKE_CURRENT_LIST_DIR}/make_source_tarball.cmake)
endif()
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
