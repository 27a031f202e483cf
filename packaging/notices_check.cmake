# SPDX-License-Identifier: MIT
# The notices, checked against what the link takes: a program that carries other projects' code
# is linked with a link map (bracket_report.map, beside it; the map changes no byte of the
# program), and the package test package_link_map (packaging/link_map_check.cmake) reads each
# library member and object file the map names against the parts of THIRD-PARTY-NOTICES that
# packaging/third_party.cmake attributes them to. Included from packaging/package_tests.cmake,
# after packaging/third_party.cmake has set member_attributions.
if(NOT member_attributions)
  return()
endif()
set(link_map ${PROJECT_BINARY_DIR}/bracket_report.map)
target_link_options(bracket_report PRIVATE -Wl,-Map=${link_map})
set_property(TARGET bracket_report APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_FILE})
set(attributions_file ${PROJECT_BINARY_DIR}/notice_attributions.txt)
list(JOIN member_attributions "\n" attribution_lines)
file(WRITE ${attributions_file} "${attribution_lines}\n")
get_target_property(program_sources bracket_report SOURCES)
set(program_objects "")
foreach(source IN LISTS program_sources)
  if(source MATCHES "\\.(cpp|cc|cxx|c)$")
    list(APPEND program_objects
         CMakeFiles/bracket_report.dir/${source}${CMAKE_CXX_OUTPUT_EXTENSION})
  endif()
endforeach()
# Ninja keeps the headers each object was compiled from; another generator's build is not read for
# them.
set(stl_expected OFF)
if(stl_headers_notices AND CMAKE_GENERATOR MATCHES "Ninja")
  set(stl_expected ON)
endif()
add_test(NAME package_link_map
         COMMAND ${CMAKE_COMMAND} -D link_map=${link_map} -D attributions=${attributions_file}
                 -D notices=${third_party_notices} -D binary_dir=${PROJECT_BINARY_DIR}
                 -D make_program=${CMAKE_MAKE_PROGRAM} -D "program_objects=${program_objects}"
                 -D stl_expected=${stl_expected}
                 -P ${CMAKE_CURRENT_LIST_DIR}/link_map_check.cmake)
set_tests_properties(package_link_map PROPERTIES LABELS package)
list(APPEND package_tests package_link_map)
