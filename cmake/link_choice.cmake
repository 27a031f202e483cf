# SPDX-License-Identifier: MIT
# How the program is linked, and one configure line that says so. Most of a dynamically linked run
# is the C++ runtime being loaded and relocated, which a static program skips; a static PIE also
# keeps address-space randomisation. Where the toolchain cannot link one (Debian's s390x has no
# static-PIE start file), a plain static program is next best.
#
# Each link is tried on a small probe, and the probe is then read to learn what the link made:
# a compiler may accept -static-pie and still link a program that loads shared libraries.

# Sets `result` to what the program `file` is (an ELF, Windows or WebAssembly program): static-pie,
# static, dynamic, or unknown when it cannot be read.
function(bracket_report_read_link file result)
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46" AND CMAKE_READELF)
    execute_process(COMMAND ${CMAKE_READELF} -W -h -l -d ${file}
                    OUTPUT_VARIABLE headers RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(${result} unknown PARENT_SCOPE)
    elseif(headers MATCHES "program interpreter" OR headers MATCHES "\\(NEEDED\\)")
      set(${result} dynamic PARENT_SCOPE)
    elseif(headers MATCHES "Type: +DYN")
      set(${result} static-pie PARENT_SCOPE)
    else()
      set(${result} static PARENT_SCOPE)
    endif()
  elseif(magic MATCHES "^4d5a" AND CMAKE_OBJDUMP)
    # A Windows program always imports Windows' own DLLs; it is linked statically when it imports
    # none of the toolchain's (its C++ runtime, libgcc, winpthreads), which the compiler can find.
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${file}
                    OUTPUT_VARIABLE headers RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
      set(${result} unknown PARENT_SCOPE)
      return()
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
    foreach(import IN LISTS imports)
      string(REPLACE "DLL Name: " "" dll "${import}")
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT found STREQUAL dll)
        set(${result} dynamic PARENT_SCOPE)
        return()
      endif()
    endforeach()
    set(${result} static PARENT_SCOPE)
  elseif(magic STREQUAL "0061736d")
    # A WebAssembly module holds all its code, unless it is a shared module with a dylink section.
    file(STRINGS ${file} dynamic_sections REGEX "dylink")
    if(dynamic_sections)
      set(${result} dynamic PARENT_SCOPE)
    else()
      set(${result} static PARENT_SCOPE)
    endif()
  else()
    set(${result} unknown PARENT_SCOPE)
  endif()
endfunction()

# Links a probe that uses the C++ runtime as the program does, with `compile_flags` and
# `link_flags`, and sets `result` to what it made, or to "failed".
function(bracket_report_probe_link name compile_flags link_flags result)
  set(folder ${CMAKE_BINARY_DIR}/link_probes/${name})
  file(WRITE ${folder}/probe.cpp
       "#include <cstdio>\n#include <string>\n"
       "int main() { const std::string text(3, '('); return std::puts(text.c_str()) < 0; }\n")
  set(probe ${folder}/probe${CMAKE_EXECUTABLE_SUFFIX})
  file(REMOVE ${probe})
  try_compile(linked ${folder}/build ${folder}/probe.cpp NO_CACHE
              COMPILE_DEFINITIONS ${compile_flags}
              LINK_OPTIONS ${link_flags}
              COPY_FILE ${probe})
  if(linked)
    bracket_report_read_link(${probe} made)
  else()
    set(made failed)
  endif()
  set(${result} ${made} PARENT_SCOPE)
endfunction()

set(link_words_failed "fails")
set(link_words_static-pie "makes a static PIE")
set(link_words_static "makes a static program")
set(link_words_dynamic "makes a program that loads shared libraries")
set(link_words_unknown "makes a program whose link cannot be read")
get_filename_component(compiler_name ${CMAKE_CXX_COMPILER} NAME)

string(TOUPPER "${BRACKET_REPORT_STATIC}" static_request)
# Debian's packages of the static C and C++ libraries for this compiler: GCC's major version names
# its C++ library's.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  string(REGEX MATCH "^[0-9]+" compiler_major "${CMAKE_CXX_COMPILER_VERSION}")
  set(static_packages "libc6-dev libstdc++-${compiler_major}-dev")
else()
  set(static_packages "libc6-dev and the libstdc++-N-dev of the GCC that ${CMAKE_CXX_COMPILER_ID} uses")
endif()
if(static_request STREQUAL "AUTO" OR static_request)
  bracket_report_probe_link(static-pie -fPIE -static-pie static_pie_made)
  set(link_reason "with ${compiler_name}, -static-pie ${link_words_${static_pie_made}}")
  if(static_pie_made STREQUAL "static-pie")
    set(program_link static-pie)
  else()
    bracket_report_probe_link(static "" -static static_made)
    string(APPEND link_reason ", and -static ${link_words_${static_made}}")
    if(static_made STREQUAL "static")
      set(program_link static)
    elseif(static_request STREQUAL "AUTO")
      bracket_report_probe_link(default "" "" program_link)
      string(APPEND link_reason ", so the default link is used, which ${link_words_${program_link}} "
                                "(on Debian the static libraries come with ${static_packages})")
    else()
      message(FATAL_ERROR
        "BRACKET_REPORT_STATIC is ON, but ${CMAKE_CXX_COMPILER} cannot link a static program "
        "(${link_reason}). Install the static C and C++ libraries (on Debian: apt-get install "
        "${static_packages}), or configure with -DBRACKET_REPORT_STATIC=AUTO to link "
        "dynamically where static linking cannot be done.")
    endif()
  endif()
else()
  bracket_report_probe_link(default "" "" program_link)
  set(link_reason "BRACKET_REPORT_STATIC is ${BRACKET_REPORT_STATIC}, and with ${compiler_name} "
                  "the default link ${link_words_${program_link}}")
endif()
string(CONCAT link_reason ${link_reason})
if(program_link STREQUAL "failed")
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} cannot link a C++ program: ${link_reason}.")
endif()

set(link_description_static-pie "as a static PIE")
set(link_description_static "statically")
set(link_description_dynamic "dynamically")
set(link_description_unknown "in a way that cannot be read")
message(STATUS "bracket_report is linked ${link_description_${program_link}}: ${link_reason}")

if(program_link STREQUAL "static-pie")
  set_target_properties(bracket_report PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_options(bracket_report PRIVATE -static-pie)
elseif(program_link STREQUAL "static" AND static_request)
  target_link_options(bracket_report PRIVATE -static)
endif()
