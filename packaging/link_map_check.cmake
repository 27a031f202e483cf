# SPDX-License-Identifier: MIT
# The package test package_link_map, run as a script (cmake -P) with
#   link_map         the program's link map, which GNU ld and wasm-ld write;
#   attributions     one attribution a line: a regular expression on "ARCHIVE(MEMBER)" (the
#                    archive's file name) or an object file's name, "|", and the name that
#                    THIRD-PARTY-NOTICES gives the part it comes under; the first match of the
#                    whole name is taken;
#   notices          THIRD-PARTY-NOTICES as packaged;
#   binary_dir, make_program, program_objects  where the program's own objects are, and Ninja, which
#                    lists the headers each was compiled from;
#   stl_expected     whether the notices quote the STL notices of libstdc++'s headers.
# Each library member and each of the toolchain's object files that the map names must be
# attributed to a part of the notices, which names it with its licence; each licence text in
# /usr/share/common-licenses that a licence the notices name points to is held in full; and the
# STL notices of the headers that the program's objects were compiled from are quoted. The first
# that fails is told, with exit status 1.
include(${CMAKE_CURRENT_LIST_DIR}/stl_notices.cmake)

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

foreach(input link_map attributions notices)
  if(NOT EXISTS "${${input}}")
    fail("${${input}} is missing: the build writes it")
  endif()
endforeach()
file(READ "${link_map}" map)
file(READ "${notices}" notices_text)
file(STRINGS "${attributions}" attribution_lines)

# What the link took: archive members as ARCHIVE(MEMBER), and object files by their paths. GNU ld
# names each member it takes at the start of a line of the map's first table, and each object
# file in a LOAD line; wasm-ld names both as the inputs of its sections.
set(taken "")
string(REGEX MATCHALL "[^ \t\n(]+\\.a\\([^)\n]+\\)" members "${map}")
foreach(member IN LISTS members)
  string(REGEX REPLACE "^.*/" "" member "${member}")
  list(APPEND taken "${member}")
endforeach()
string(REGEX MATCHALL "(LOAD |[ \t])/[^ \t\n(:]+\\.o(bj)?(:\\(|\n)" objects "${map}")
foreach(object IN LISTS objects)
  string(REGEX REPLACE "^(LOAD |[ \t])(/[^ \t\n(:]+)(:\\(|\n)$" "\\2" object "${object}")
  # The program's own objects (in the build folder, or the compiler's temporary files of the
  # sources the link line compiles) are its own source's; the toolchain's are installed in /usr.
  if(object MATCHES "^/usr/")
    string(REGEX REPLACE "^.*/" "" object "${object}")
    list(APPEND taken "${object}")
  endif()
endforeach()
list(REMOVE_DUPLICATES taken)
list(LENGTH taken taken_count)
if(taken_count EQUAL 0)
  fail("${link_map} names no library member or object file of the toolchain")
endif()

# Each taken, to the first attribution that matches it, and that part to its licence in the
# notices ("* NAME", then its copyright line or none, then "  Licence: EXPRESSION").
set(parts "")
foreach(input IN LISTS taken)
  set(part "")
  foreach(line IN LISTS attribution_lines)
    if(NOT line MATCHES "^(.*)\\|([^|]+)$")
      fail("${attributions} has a line that is no \"EXPRESSION|PART\": ${line}")
    endif()
    set(name "${CMAKE_MATCH_2}")
    if(input MATCHES "^${CMAKE_MATCH_1}$")
      set(part "${name}")
      break()
    endif()
  endforeach()
  if(part STREQUAL "")
    fail("${input}, which the link takes (${link_map}), is attributed to no part of the notices "
         "(${attributions})")
  endif()
  string(MAKE_C_IDENTIFIER "${part}" key)
  if(NOT DEFINED licence_${key})
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${part}")
    if(NOT notices_text MATCHES "\n\\* ${quoted}\n(  Copyright [^\n]*\n)?  Licence: ([^\n]+)\n")
      fail("${input}, which the link takes, is attributed to \"${part}\", which ${notices} does "
           "not name with a licence")
    endif()
    set(licence_${key} "${CMAKE_MATCH_2}")
    list(APPEND parts "${part}")
  endif()
  list(APPEND members_${key} "${input}")
endforeach()

# The licence texts: each of /usr/share/common-licenses that the notices point to (in the Debian
# copyright files they quote), or that a Licence line's SPDX licence is (GPL-2.0-or-later's is
# GPL-2), is held in them, under its own name where that file is a link.
string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" references
       "${notices_text}")
string(REGEX MATCHALL "\n  Licence: [^\n]+" licence_lines "${notices_text}")
foreach(line IN LISTS licence_lines)
  string(REGEX MATCHALL "(L?GPL-[0-9]\\.[0-9]|Apache-2\\.0|CC0-1\\.0|MPL-2\\.0)" ids "${line}")
  foreach(id IN LISTS ids)
    string(REGEX REPLACE "^(L?GPL-[0-9])\\.0$" "\\1" id "${id}")
    list(APPEND references /usr/share/common-licenses/${id})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES references)
set(texts_held 0)
foreach(reference IN LISTS references)
  if(NOT EXISTS "${reference}")
    fail("${notices} names ${reference}, which this machine does not have, so its text is not "
         "known to be held")
  endif()
  file(REAL_PATH "${reference}" path)
  get_filename_component(text "${path}" NAME)
  string(FIND "${notices_text}" "\n======== ${text}, from /usr/share/common-licenses/${text}\n"
         at)
  if(at LESS 0)
    fail("${notices} names ${reference}, and does not hold its text")
  endif()
  math(EXPR texts_held "${texts_held} + 1")
endforeach()

# The STL notices of the headers each of the program's objects was compiled from, as Ninja
# recorded them.
if(stl_expected)
  set(headers "")
  foreach(object IN LISTS program_objects)
    execute_process(COMMAND "${make_program}" -C "${binary_dir}" -t deps "${object}"
                    OUTPUT_VARIABLE deps RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT deps MATCHES "#deps [1-9]")
      fail("${make_program} -t deps lists no header of ${object}")
    endif()
    string(REGEX MATCHALL "\n    [^\n]+" lines "${deps}")
    list(TRANSFORM lines REPLACE "^\n    " "")
    list(APPEND headers ${lines})
  endforeach()
  stl_notices(expected_notices ${headers})
  if(NOT expected_notices)
    fail("the program's objects were compiled from no header with an STL notice, which the "
         "notices quote")
  endif()
  foreach(notice IN LISTS expected_notices)
    string(FIND "${notices_text}" "\n${notice}\n" at)
    if(at LESS 0)
      string(REGEX MATCH "^[^\n]*" first_line "${notice}")
      fail("${notices} does not quote the STL notice \"${first_line}\" of the headers that the "
           "program is compiled from")
    endif()
  endforeach()
  list(LENGTH expected_notices stl_count)
endif()

foreach(part IN LISTS parts)
  string(MAKE_C_IDENTIFIER "${part}" key)
  list(LENGTH members_${key} count)
  list(SUBLIST members_${key} 0 3 examples)
  list(JOIN examples ", " examples)
  message(STATUS "${count} taken under ${part} (${licence_${key}}), such as ${examples}")
endforeach()
message(STATUS "${texts_held} licence texts of /usr/share/common-licenses named and held")
if(stl_expected)
  message(STATUS "${stl_count} STL notices of the program's headers quoted")
endif()
