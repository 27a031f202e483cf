# SPDX-License-Identifier: MIT
# Reads the platforms from the presets, where each is stated once: CMakePresets.json includes one
# file per cross platform, cmake/platforms/NAME.json, whose "vendor" entry says what it is.
#   cmake -P tools/platforms.cmake packages   every Debian package the checks and the platforms
#                                             need, one a line (CI installs them)
#   cmake -P tools/platforms.cmake list       one line a cross platform, its fields between "|":
#                                             its preset name, its kind (linux, windows, wasi or
#                                             baremetal),
#                                             its kept report, its title (its test preset's
#                                             display name, up to the colon), its packages,
#                                             and whether its test workflow builds the
#                                             GoogleTest suite (ON or OFF);
#                                             it stops on a platform file that lacks one of
#                                             them, or that is not named by CONTRIBUTING's rule
#   cmake -P tools/platforms.cmake baremetal  one line a bare-metal platform, its row's fields
#                                             between "|": its preset name, its processor, its
#                                             board, its C library, the memory it is loaded
#                                             into and its size, its stack's memory and its
#                                             size, its board's start code (or nothing), and
#                                             its emulator's words
#   cmake -P tools/platforms.cmake sysroots   the Debian architecture of each Linux platform
#                                             whose toolchain takes its C library from the
#                                             archive (cmake/toolchains/debian_cross_linux.cmake),
#                                             one a line: tools/install_packages makes their
#                                             sysroots
cmake_minimum_required(VERSION 3.25)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(what ${CMAKE_ARGV3})

# The value of `field` in one presets file's vendor entry, or nothing.
function(vendor_field file field result)
  file(READ ${file} presets)
  string(JSON value ERROR_VARIABLE missing GET "${presets}" vendor bracket_report ${field})
  if(missing)
    set(value "")
  endif()
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

function(json_array_items json result)
  set(items "")
  string(JSON count ERROR_VARIABLE missing LENGTH "${json}")
  if(NOT missing AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON item GET "${json}" ${index})
      list(APPEND items "${item}")
    endforeach()
  endif()
  set(${result} "${items}" PARENT_SCOPE)
endfunction()

file(READ ${root}/CMakePresets.json root_presets)
string(JSON includes GET "${root_presets}" include)
json_array_items("${includes}" included)
set(platform_files "")
foreach(file IN LISTS included)
  if(file MATCHES "^cmake/platforms/[^/]+\\.json$")
    list(APPEND platform_files ${file})
  endif()
endforeach()

if(what STREQUAL "packages")
  vendor_field(${root}/CMakePresets.json packages json)
  json_array_items("${json}" packages)
  foreach(file IN LISTS platform_files)
    vendor_field(${root}/${file} packages json)
    json_array_items("${json}" platform_packages)
    list(APPEND packages ${platform_packages})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(JOIN packages "\n" lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
elseif(what STREQUAL "list")
  set(lines "")
  foreach(file IN LISTS platform_files)
    get_filename_component(name ${file} NAME_WE)
    vendor_field(${root}/${file} kind kind)
    vendor_field(${root}/${file} report report)
    vendor_field(${root}/${file} packages json)
    json_array_items("${json}" packages)
    list(JOIN packages " " packages)
    if(kind STREQUAL "" OR report STREQUAL "" OR packages STREQUAL "")
      message(FATAL_ERROR "${file} does not say its kind, its report and its packages in its "
                          "vendor entry")
    endif()
    # A platform of another kind than Linux is named by its kind, followed by "-" and its Debian
    # architecture for any processor but the kind's first (CONTRIBUTING.md); a Linux platform's
    # name is the Debian architecture of its toolchain file's triplet, checked here. A bare-metal
    # platform is named baremetal-LIBRARY or baremetal-LIBRARY-CPU, by its row's C library and
    # processor.
    if(kind STREQUAL "baremetal")
      file(READ ${root}/${file} presets)
      string(JSON row GET "${presets}" vendor bracket_report)
      string(JSON library ERROR_VARIABLE missing GET "${row}" library)
      string(JSON cpu ERROR_VARIABLE missing_cpu GET "${row}" cpu)
      if(missing OR missing_cpu)
        message(FATAL_ERROR "${file} is of the kind baremetal, so its vendor entry gives its C "
                            "library (library) and its processor (cpu)")
      endif()
      if(NOT name MATCHES "^baremetal-${library}(-${cpu})?$")
        message(FATAL_ERROR "${file} is of the kind baremetal, so its name is baremetal-${library} "
                            "or baremetal-${library}-${cpu}, from its C library and processor, "
                            "not ${name}")
      endif()
    elseif(kind STREQUAL "linux")
      file(READ ${root}/${file} presets)
      string(JSON toolchain GET "${presets}" configurePresets 0 toolchainFile)
      get_filename_component(triplet ${toolchain} NAME_WE)
      execute_process(COMMAND dpkg-architecture -t ${triplet} -qDEB_HOST_ARCH
                      OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE status ERROR_QUIET)
      if(NOT status EQUAL 0 OR NOT architecture STREQUAL name)
        message(FATAL_ERROR "${file} is of the kind linux, so its name is the Debian "
                            "architecture of its toolchain's triplet ${triplet}, "
                            "\"${architecture}\", not ${name}")
      endif()
    elseif(NOT name MATCHES "^${kind}(-[a-z0-9]+)?$")
      message(FATAL_ERROR "${file} is of the kind ${kind}, so its name is ${kind} or "
                          "${kind}-ARCHITECTURE (a Debian architecture), not ${name}")
    endif()
    if(NOT kind MATCHES "^(linux|baremetal)$" AND name MATCHES "^${kind}-(.+)$")
      set(architecture ${CMAKE_MATCH_1})
      if(NOT known_architectures)
        execute_process(COMMAND dpkg-architecture -L OUTPUT_VARIABLE known_architectures
                        COMMAND_ERROR_IS_FATAL ANY)
        string(REPLACE "\n" ";" known_architectures "${known_architectures}")
      endif()
      if(NOT architecture IN_LIST known_architectures)
        message(FATAL_ERROR "${file} is named for ${architecture}, which is no Debian "
                            "architecture (dpkg-architecture -L lists them)")
      endif()
    endif()
    # Every platform's first configure preset hands the build its row, from which the build reads
    # its kind (cmake/platform_kind.cmake) and the bare-metal toolchain the rest.
    file(READ ${root}/${file} presets)
    string(JSON row_file ERROR_VARIABLE missing
           GET "${presets}" configurePresets 0 cacheVariables BRACKET_REPORT_PLATFORM_FILE)
    if(missing OR NOT row_file STREQUAL "\${fileDir}/${name}.json")
      message(FATAL_ERROR "${file}'s first configure preset gives the build its row as "
                          "BRACKET_REPORT_PLATFORM_FILE, \${fileDir}/${name}.json, not "
                          "\"${row_file}\"")
    endif()
    string(JSON title GET "${presets}" configurePresets 0 displayName)
    string(REGEX REPLACE ":.*" "" title "${title}")
    # A bare-metal title names the row's processor and C library, as the documents show it.
    string(TOLOWER "${title}" lower_title)
    if(kind STREQUAL "baremetal" AND NOT lower_title MATCHES " ${cpu} with ${library}$")
      message(FATAL_ERROR "${file}'s title, \"${title}\", does not end with its row's processor "
                          "and C library, \"${cpu} with ${library}\", in any case")
    endif()
    # The test preset builds the GoogleTest suite (as with-tests does) unless it turns
    # BUILD_TESTING off.
    string(JSON suite ERROR_VARIABLE missing
           GET "${presets}" configurePresets 0 cacheVariables BUILD_TESTING)
    if(missing)
      set(suite ON)
    endif()
    list(APPEND lines "${name}|${kind}|${report}|${title}|${packages}|${suite}")
  endforeach()
  list(JOIN lines "\n" lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
elseif(what STREQUAL "baremetal")
  include(${root}/cmake/toolchains/baremetal/row.cmake)
  set(lines "")
  foreach(file IN LISTS platform_files)
    vendor_field(${root}/${file} kind kind)
    if(NOT kind STREQUAL "baremetal")
      continue()
    endif()
    get_filename_component(name ${file} NAME_WE)
    baremetal_row(${root}/${file})
    set(start "")
    if(baremetal_start_code)
      file(RELATIVE_PATH start ${root} ${baremetal_start_code})
    endif()
    list(JOIN baremetal_emulator_words " " words)
    list(APPEND lines "${name}|${baremetal_cpu}|${baremetal_board}|${baremetal_library}|\
${baremetal_memory_code}|${baremetal_memory_code_size}|${baremetal_memory_data}|\
${baremetal_memory_data_size}|${start}|${baremetal_emulator} ${words}")
  endforeach()
  list(JOIN lines "\n" lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
elseif(what STREQUAL "sysroots")
  set(lines "")
  set(DEBIAN_CROSS_LINUX_ROUTE_ONLY ON)
  foreach(file IN LISTS platform_files)
    vendor_field(${root}/${file} kind kind)
    if(NOT kind STREQUAL "linux")
      continue()
    endif()
    # A Linux platform is named by its Debian architecture (list checks it).
    get_filename_component(name ${file} NAME_WE)
    file(READ ${root}/${file} presets)
    string(JSON toolchain GET "${presets}" configurePresets 0 toolchainFile)
    string(REPLACE "\${sourceDir}" "${root}" toolchain "${toolchain}")
    set(debian_cross_linux_route "")
    include(${toolchain})
    if(debian_cross_linux_route STREQUAL "archive")
      list(APPEND lines ${name})
    endif()
  endforeach()
  list(JOIN lines "\n" lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
else()
  message(FATAL_ERROR "usage: cmake -P tools/platforms.cmake packages|list|baremetal|sysroots")
endif()
