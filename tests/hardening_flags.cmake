# SPDX-License-Identifier: MIT
# The program_hardening_flags test: the program's compile line (compile_commands.json) and link
# line (what Ninja runs for it) hold each hardening flag, the project's and the builder's, once,
# and no other target's lines hold one that is not the builder's, such as one of the project's own
# (tests/hardening_flags_check.cmake).
# It reads the families that cmake/hardening.cmake recorded, so it is registered wherever that
# file knows any, in every build type and with BRACKET_REPORT_HARDENING off too; it needs Ninja's
# commands and the compile commands exported.
if(NOT hardening_families)
  message(STATUS "Hardening flags check: none, since this compiler has no hardening flags here")
  return()
endif()
if(NOT CMAKE_GENERATOR STREQUAL "Ninja" OR NOT CMAKE_EXPORT_COMPILE_COMMANDS)
  message(STATUS "Hardening flags check: none, since it reads compile_commands.json "
                 "(CMAKE_EXPORT_COMPILE_COMMANDS) and the commands of a Ninja build")
  return()
endif()

# The builder's flags as it gave them, from the cache, so that a build that drops them fails.
set(hardening_builder_compile
    "$CACHE{CMAKE_CXX_FLAGS} $CACHE{CMAKE_CXX_FLAGS_${hardening_build_type}}")
set(hardening_builder_link
    "$CACHE{CMAKE_EXE_LINKER_FLAGS} $CACHE{CMAKE_EXE_LINKER_FLAGS_${hardening_build_type}}")
set(hardening_settings "")
foreach(name IN LISTS hardening_families)
  string(APPEND hardening_settings
    "set(flag_${name} [==[${hardening_flag_${name}}]==])\n"
    "set(kind_${name} ${hardening_kind_${name}})\n"
    "set(pattern_${name} [==[${hardening_pattern_${name}}]==])\n")
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/hardening_flags-$<CONFIG>.cmake CONTENT
"set(binary_dir [==[${PROJECT_BINARY_DIR}]==])
set(make_program [==[${CMAKE_MAKE_PROGRAM}]==])
set(program [==[$<TARGET_FILE:bracket_report>]==])
set(program_objects [==[$<TARGET_OBJECTS:bracket_report>]==])
set(builder_compile_flags [==[${hardening_builder_compile}]==])
set(builder_link_flags [==[${hardening_builder_link}]==])
set(project_hardening ${BRACKET_REPORT_HARDENING})
set(project_flags [==[${BRACKET_REPORT_HARDENING_USED}]==])
set(families [==[${hardening_families}]==])
${hardening_settings}")
add_test(NAME program_hardening_flags COMMAND ${CMAKE_COMMAND}
  -Dsettings=${PROJECT_BINARY_DIR}/hardening_flags-$<CONFIG>.cmake
  -P ${CMAKE_CURRENT_LIST_DIR}/hardening_flags_check.cmake)
message(STATUS "Hardening flags check: program_hardening_flags")
