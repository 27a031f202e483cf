# SPDX-License-Identifier: MIT
# The package test package_sbom_KIND, run as a script (cmake -P) with node, validator (the script
# packaging/sbom_validate.mjs, which finds CycloneDX's library where BRACKET_REPORT_NODE_MODULES
# says), sbom and package: the SBOM is valid CycloneDX by the published schema, and the hashes it
# gives are those of the files the package ships. Where node or the library is missing at
# configure, packaging/sbom_tests.cmake registers a skip in its place.
if(NOT EXISTS "${sbom}")
  message(FATAL_ERROR "${sbom} is missing: the package step writes it beside ${package}")
endif()
execute_process(COMMAND "${node}" "${validator}" "${sbom}" RESULT_VARIABLE status)
if(status EQUAL 77)
  message(FATAL_ERROR "CycloneDX's library, there at configure, is not where ${validator} looks")
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "${sbom} fails CycloneDX's schema (exit status ${status})")
endif()
# Each file of the package, with the SHA-256 the SBOM gives it, and no other.
file(READ "${sbom}" document)
string(JSON count LENGTH "${document}" metadata component components)
set(listed "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name GET "${document}" metadata component components ${index} name)
  string(JSON hash GET "${document}" metadata component components ${index} hashes 0 content)
  list(APPEND listed "${name} ${hash}")
endforeach()
set(unpacked "${sbom}.files")
file(REMOVE_RECURSE "${unpacked}")
file(MAKE_DIRECTORY "${unpacked}/files")
if(package MATCHES "\\.deb$")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${package}" WORKING_DIRECTORY "${unpacked}"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB data_archive "${unpacked}/data.tar*")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${data_archive}"
                  WORKING_DIRECTORY "${unpacked}/files" COMMAND_ERROR_IS_FATAL ANY)
else()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${package}"
                  WORKING_DIRECTORY "${unpacked}/files" COMMAND_ERROR_IS_FATAL ANY)
endif()
file(GLOB_RECURSE shipped LIST_DIRECTORIES false RELATIVE "${unpacked}/files" "${unpacked}/files/*")
list(SORT shipped)
set(actual "")
foreach(path IN LISTS shipped)
  file(SHA256 "${unpacked}/files/${path}" hash)
  list(APPEND actual "${path} ${hash}")
endforeach()
file(REMOVE_RECURSE "${unpacked}")
if(NOT listed STREQUAL actual)
  list(JOIN listed "\n  " listed)
  list(JOIN actual "\n  " actual)
  message(FATAL_ERROR "${sbom} lists the files\n  ${listed}\nand ${package} holds\n  ${actual}")
endif()
list(LENGTH actual file_count)
message(STATUS "${sbom}: valid, and its ${file_count} files' hashes are the package's")
