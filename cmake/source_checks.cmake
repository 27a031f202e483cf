# SPDX-License-Identifier: MIT
# The checks of the source tree itself rather than of a build: its formatting, that the documents
# say what the code does, and that every file has a copyright and a licence. The lint preset turns
# them on (BRACKET_REPORT_SOURCE_CHECKS); configuring stops, naming the package, where a tool is
# missing.
include(${CMAKE_CURRENT_LIST_DIR}/find_tool.cmake)
bracket_report_find_tool(BRACKET_REPORT_CLANG_FORMAT clang-format clang-format)
bracket_report_find_tool(BRACKET_REPORT_GIT_FOR_SOURCES git git)
bracket_report_find_tool(BRACKET_REPORT_REUSE reuse reuse)
add_test(NAME source_format COMMAND ${PROJECT_SOURCE_DIR}/tools/check_format)
add_test(NAME source_documents COMMAND ${PROJECT_SOURCE_DIR}/tools/check_documents)
add_test(NAME source_licences COMMAND ${BRACKET_REPORT_REUSE} --root ${PROJECT_SOURCE_DIR} lint)
# The licence at the root is the one the REUSE metadata names.
add_test(NAME source_licence_text COMMAND ${CMAKE_COMMAND} -E compare_files
         ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/LICENSES/MIT.txt)
set_tests_properties(source_format source_documents source_licences source_licence_text
                     PROPERTIES LABELS source)
