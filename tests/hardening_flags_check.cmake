# SPDX-License-Identifier: MIT
# Reads the program's compile lines (compile_commands.json) and link line (`ninja -t commands`,
# what Ninja runs) and fails unless, for each hardening family, the words of the family on them
# are exactly the builder's (from its flags, as written), or where the builder has none the
# project's flag or nothing, each once; and fails if any other target's compile or link line holds
# a word of a family that is not the builder's (such as one of the project's own flags):
#   cmake -Dsettings=FILE -P hardening_flags_check.cmake
# FILE (written by tests/hardening_flags.cmake) sets binary_dir, make_program, program,
# program_objects, builder_compile_flags, builder_link_flags, project_hardening (the option
# BRACKET_REPORT_HARDENING), project_flags (the flags configuring added), families, and for
# each family NAME flag_NAME (the project's flag), kind_NAME ("compile", "link" or "both") and
# pattern_NAME.
cmake_minimum_required(VERSION 3.25)
include(${settings})

set(failures "")
# With the project's hardening off, the program's lines hold the builder's flags alone, whatever
# configuring recorded.
if(project_hardening)
  set(expected_project_flags ${project_flags})
else()
  set(expected_project_flags "")
endif()
separate_arguments(builder_compile_words NATIVE_COMMAND "${builder_compile_flags}")
separate_arguments(builder_link_words NATIVE_COMMAND "${builder_link_flags}")

# Checks the program's line `what` (its words in `words`) for the families of the kinds in `kinds`,
# where the builder's flags stand as `builder_words`.
function(check_program_line what words kinds builder_words)
  set(seen "")
  foreach(name IN LISTS families)
    if(NOT kind_${name} IN_LIST kinds)
      continue()
    endif()
    set(expected "")
    foreach(word IN LISTS builder_words)
      if(word MATCHES "${pattern_${name}}")
        list(APPEND expected "${word}")
      endif()
    endforeach()
    if(NOT expected)
      foreach(word IN LISTS expected_project_flags)
        if(word MATCHES "${pattern_${name}}")
          list(APPEND expected "${word}")
        endif()
      endforeach()
    endif()
    list(REMOVE_DUPLICATES expected)
    set(found "")
    foreach(word IN LISTS words)
      if(word MATCHES "${pattern_${name}}")
        list(APPEND found "${word}")
      endif()
    endforeach()
    list(SORT expected)
    list(SORT found)
    if(NOT found STREQUAL expected)
      list(JOIN found " " found_words)
      if(expected)
        list(JOIN expected " " expected_words)
        set(expected_words "\"${expected_words}\", once each")
      else()
        set(expected_words "none of it")
      endif()
      list(APPEND failures "${what} has \"${found_words}\" of the family of ${flag_${name}}, not "
                           "${expected_words}\n")
    endif()
    list(APPEND seen ${found})
  endforeach()
  list(JOIN seen " " seen_words)
  message("${what}: ${seen_words}")
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Checks that another target's line holds no word of any family but the builder's (`builder_words`),
# and so none of the project's own flags.
function(check_other_line what words builder_words)
  set(found "")
  foreach(name IN LISTS families)
    foreach(word IN LISTS words)
      if(word MATCHES "${pattern_${name}}" AND NOT word IN_LIST builder_words)
        list(APPEND found "${word}")
      endif()
    endforeach()
  endforeach()
  if(found)
    list(JOIN found " " found_words)
    list(APPEND failures "${what} has \"${found_words}\", which the builder's flags do not hold\n")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The compile lines, each entry's object named by its full path.
foreach(object IN LISTS program_objects)
  cmake_path(NORMAL_PATH object)
  list(APPEND program_object_paths "${object}")
endforeach()
file(READ ${binary_dir}/compile_commands.json database)
string(JSON entries LENGTH "${database}")
set(program_compile_lines 0)
set(other_compile_lines 0)
if(entries GREATER 0)
  math(EXPR last "${entries} - 1")
  foreach(index RANGE ${last})
    string(JSON directory GET "${database}" ${index} directory)
    string(JSON command GET "${database}" ${index} command)
    separate_arguments(words NATIVE_COMMAND "${command}")
    # CMake 3.25 writes no "output" member: the object is the word after -o.
    list(FIND words -o output_index)
    if(output_index LESS 0)
      message(FATAL_ERROR "compile_commands.json has a command without -o: ${command}")
    endif()
    math(EXPR output_index "${output_index} + 1")
    list(GET words ${output_index} output)
    cmake_path(ABSOLUTE_PATH output BASE_DIRECTORY "${directory}" NORMALIZE)
    if(output IN_LIST program_object_paths)
      math(EXPR program_compile_lines "${program_compile_lines} + 1")
      check_program_line("the compile line of ${output}" "${words}" "compile;both"
                         "${builder_compile_words}")
    else()
      math(EXPR other_compile_lines "${other_compile_lines} + 1")
      check_other_line("the compile line of ${output}" "${words}" "${builder_compile_words}")
    endif()
  endforeach()
endif()
list(LENGTH program_object_paths program_object_count)
if(NOT program_compile_lines EQUAL program_object_count)
  list(APPEND failures "compile_commands.json has ${program_compile_lines} compile lines of the "
                       "program's ${program_object_count} objects\n")
endif()

# The link lines: every executable that Ninja links, by its rule.
execute_process(COMMAND ${make_program} -C ${binary_dir} -t targets all
                OUTPUT_VARIABLE targets RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${make_program} -t targets ended with status \"${status}\"")
endif()
file(RELATIVE_PATH program_path ${binary_dir} ${program})
string(REGEX MATCHALL "[^\n]+: [A-Za-z]+_EXECUTABLE_LINKER__[^\n]+" linked "${targets}")
set(program_link_lines 0)
set(other_link_lines 0)
foreach(line IN LISTS linked)
  string(REGEX REPLACE ": [^ ]+$" "" path "${line}")
  execute_process(COMMAND ${make_program} -C ${binary_dir} -t commands -s ${path}
                  OUTPUT_VARIABLE command RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${make_program} -t commands ${path} ended with status \"${status}\"")
  endif()
  separate_arguments(words NATIVE_COMMAND "${command}")
  if(path STREQUAL program_path)
    math(EXPR program_link_lines "${program_link_lines} + 1")
    check_program_line("the link line of ${path}" "${words}" "link;both"
                       "${builder_compile_words};${builder_link_words}")
  else()
    math(EXPR other_link_lines "${other_link_lines} + 1")
    check_other_line("the link line of ${path}" "${words}"
                     "${builder_compile_words};${builder_link_words}")
  endif()
endforeach()
if(NOT program_link_lines EQUAL 1)
  list(APPEND failures "Ninja links ${program_path} by ${program_link_lines} rules, not one\n")
endif()

list(JOIN project_flags " " project_words)
if(project_words STREQUAL "")
  set(project_words "nothing")
endif()
message("${other_compile_lines} other compile lines and ${other_link_lines} other link lines, "
        "checked for no hardening flag but the builder's, and so none of the program's own: "
        "${project_words}")
if(failures)
  string(CONCAT failures ${failures})
  message(FATAL_ERROR "${failures}")
endif()
