# SPDX-License-Identifier: MIT
# Writes the release's checksums file, CPACK_BRACKET_REPORT_CHECKSUMS, beside the packages: the
# SHA-256 of each file of CPACK_BRACKET_REPORT_RELEASE_FILES that is there, by its name, sorted,
# as `sha256sum -c` reads them. Run by CPack after each package it makes
# (CPACK_POST_BUILD_SCRIPTS), last, so that once the last package is made it names them all.
# The package just made is still where CPack made it (CPACK_PACKAGE_FILES), to be copied beside
# the others once this script has run.
set(lines "")
foreach(path IN LISTS CPACK_BRACKET_REPORT_RELEASE_FILES)
  cmake_path(GET path FILENAME name)
  foreach(made IN LISTS CPACK_PACKAGE_FILES)
    cmake_path(GET made FILENAME made_name)
    if(made_name STREQUAL name)
      set(path "${made}")
    endif()
  endforeach()
  if(EXISTS "${path}")
    file(SHA256 "${path}" hash)
    list(APPEND lines "${hash}  ${name}\n")
  endif()
endforeach()
list(SORT lines)
list(JOIN lines "" text)
file(WRITE "${CPACK_BRACKET_REPORT_CHECKSUMS}" "${text}")
message(STATUS "Checksums of the packages made so far: ${CPACK_BRACKET_REPORT_CHECKSUMS}")
