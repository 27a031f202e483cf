# SPDX-License-Identifier: MIT
# What the program's link takes from the toolchain, for the packages to name: each component is
# found by the library file it is linked from, and named by the Debian package that installed that
# file, with that package's version and its source package's, so that a toolchain update changes
# them with no edit. Sets
#   third_party_notices   the path of THIRD-PARTY-NOTICES, made in the build folder: every
#                         component, its version, licence and source, then the licence texts;
#   third_party_copyright  paragraphs for the Debian copyright file, one per component;
#   built_using           the Debian Built-Using field's value (the components' source packages);
#   third_party_packages  the Debian packages named, and third_party_texts the licence texts held,
#                         which the package tests read the notices against.

# Each component of a C library's static link: its name|its licence (SPDX)|the library files it
# is linked from|the licence texts in /usr/share/common-licenses that its licence points to|its
# licence's short name in a Debian copyright file, for the components of a Debian package. The
# builtins of LLVM's compiler-rt are found as the compiler's run-time library; a library file given
# by its full path (a bare-metal C library's, which the compiler finds only through its specs) is
# taken as it is.
set(gcc_licence "GPL-3.0-or-later WITH GCC-exception-3.1")
if(c_library STREQUAL "glibc")
  set(components
      "the GNU C Library (glibc)|LGPL-2.1-or-later|libc.a|LGPL-2.1|LGPL-2.1+"
      "GCC's run-time libraries (libstdc++, libgcc)|${gcc_licence}|libstdc++.a,libgcc.a,libgcc_eh.a|GPL-3|GPL-3+ with GCC-exception-3.1")
elseif(c_library STREQUAL "msvcrt")
  set(components
      "the mingw-w64 run-time library|ZPL-2.1 and others, as its copyright file says|libmingw32.a,libmingwex.a,libmsvcrt.a|"
      "winpthreads, mingw-w64's POSIX threads library|MIT and BSD-3-Clause|libwinpthread.a|"
      "GCC's run-time libraries (libstdc++, libgcc, libssp)|${gcc_licence}|libstdc++.a,libgcc.a,libgcc_eh.a,libssp.a|GPL-3")
elseif(c_library STREQUAL "wasi-libc")
  set(components
      "wasi-libc, whose C library is musl's|MIT (musl), Apache-2.0 WITH LLVM-exception, BSD-2-Clause and CC0-1.0, as its copyright file says|libc.a|Apache-2.0"
      "LLVM's C++ libraries (libc++, libc++abi)|Apache-2.0 WITH LLVM-exception|libc++.a,libc++abi.a|Apache-2.0"
      "LLVM's compiler-rt builtins|Apache-2.0 WITH LLVM-exception|compiler-rt|Apache-2.0")
elseif(c_library MATCHES "^(newlib|picolibc)$")
  # The bare-metal toolchain names the folder of its C library (baremetal_library_folder).
  set(gcc_runtime "GCC's run-time libraries (libstdc++, libgcc)|${gcc_licence}|${baremetal_library_folder}/libstdc++.a,libgcc.a|GPL-3")
  if(c_library STREQUAL "newlib")
    set(components
        "newlib, with libgloss's semihosting (rdimon)|BSD-3-Clause and others, as its copyright file says|${baremetal_library_folder}/libc.a,${baremetal_library_folder}/librdimon.a|"
        "${gcc_runtime}")
  else()
    set(components
        "picolibc, with its semihosting library|BSD-3-Clause and others, as its copyright file says|${baremetal_library_folder}/libc.a,${baremetal_library_folder}/libsemihost.a|"
        "${gcc_runtime}")
  endif()
else()
  set(components "")
endif()
if(program_link STREQUAL "dynamic" AND NOT WIN32 AND NOT WASI)
  # A dynamic program loads these libraries from the system instead of carrying them.
  set(components "")
endif()

find_program(BRACKET_REPORT_DPKG_QUERY dpkg-query)
set(compiler_query ${CMAKE_CXX_COMPILER})
if(CMAKE_CXX_COMPILER_TARGET)
  list(APPEND compiler_query ${CMAKE_CXX_COMPILE_OPTIONS_TARGET}${CMAKE_CXX_COMPILER_TARGET})
endif()

set(system_name "${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR}")
if(debian_architecture)
  set(system_name "${CMAKE_SYSTEM_NAME} ${debian_architecture}")
endif()
set(notices_text "Third-party components of bracket_report ${PROJECT_VERSION} for ${system_name}\n\n")
if(components STREQUAL "")
  string(APPEND notices_text
         "The program is linked dynamically: it carries no code of other projects, and\n"
         "loads its C and C++ libraries from the system it runs on.\n")
else()
  string(APPEND notices_text
         "The program is linked statically, so it carries code from the components below,\n"
         "each under its own licence. Their licence texts, and the Debian copyright files\n"
         "of the packages they were built from, follow the list.\n")
endif()
set(third_party_copyright "")
set(debian_licences "")
set(copyright_holders "")
set(copyright_comment "")
set(licence_paragraphs "")
set(built_using "")
set(third_party_packages "")
set(texts "")
set(copyright_files "")
foreach(component IN LISTS components)
  string(REPLACE "|" ";" fields "${component}")
  list(GET fields 0 name)
  list(GET fields 1 licence)
  list(GET fields 2 libraries)
  list(GET fields 3 licence_texts)
  set(debian_licence "")
  list(LENGTH fields field_count)
  if(field_count GREATER 4)
    list(GET fields 4 debian_licence)
  endif()
  string(REPLACE "," ";" libraries "${libraries}")
  set(packages "")
  foreach(library IN LISTS libraries)
    if(IS_ABSOLUTE "${library}")
      set(file ${library})
    elseif(library STREQUAL "compiler-rt")
      execute_process(COMMAND ${compiler_query} -print-libgcc-file-name
                      OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    else()
      execute_process(COMMAND ${compiler_query} -print-file-name=${library}
                      OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${library}, which the program's "
                          "link takes ${name} from.")
    endif()
    file(REAL_PATH "${file}" file)
    set(package "")
    if(BRACKET_REPORT_DPKG_QUERY)
      execute_process(COMMAND ${BRACKET_REPORT_DPKG_QUERY} -S "${file}"
                      OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      string(REGEX REPLACE "^([^:, ]+).*" "\\1" package "${owner}")
    endif()
    list(APPEND packages ${package})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(APPEND third_party_packages ${packages})

  string(APPEND notices_text "\n* ${name}\n  Licence: ${licence}\n")
  set(versions "")
  foreach(package IN LISTS packages)
    execute_process(
      COMMAND ${BRACKET_REPORT_DPKG_QUERY} -W
              "-f=\${Version}|\${source:Package}|\${source:Version}" ${package}
      OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "|" ";" described "${described}")
    list(GET described 0 version)
    list(GET described 1 source)
    list(GET described 2 source_version)
    string(APPEND notices_text
           "  Version: ${version}, from the Debian package ${package}\n"
           "  Source: Debian's source package ${source}, version ${source_version} "
           "(apt-get source ${source}=${source_version})\n")
    list(APPEND versions "${package} ${version}")
    list(APPEND built_using "${source} (= ${source_version})")
    list(APPEND copyright_files /usr/share/doc/${package}/copyright)
  endforeach()
  if(packages STREQUAL "")
    string(APPEND notices_text
           "  Version: not known, since the toolchain's libraries are not from Debian packages\n")
  endif()
  list(APPEND texts ${licence_texts})
  list(JOIN versions ", " versions)
  if(debian_licence)
    list(APPEND debian_licences "${debian_licence}")
    string(APPEND copyright_holders "\n The authors of ${name}")
    string(APPEND copyright_comment "\n ${name}: ${versions}, under ${licence};")
    list(GET licence_texts 0 common_licence)
    string(APPEND licence_paragraphs
           "\nLicense: ${debian_licence}\n"
           " On Debian systems, the full text of the licence is in\n"
           " /usr/share/common-licenses/${common_licence}; THIRD-PARTY-NOTICES in this\n"
           " folder holds it, with the component's copyright notices and exceptions.\n")
  endif()
endforeach()
list(REMOVE_DUPLICATES built_using)
list(JOIN built_using ", " built_using)
if(debian_licences)
  list(JOIN debian_licences " and " debian_licences)
  string(APPEND third_party_copyright
         "\nFiles: usr/bin/bracket_report\n"
         "Copyright: 2026 The bracket_report authors${copyright_holders}\n"
         "License: Expat and ${debian_licences}\n"
         "Comment: The program is linked statically, so it carries code of these\n"
         " components, named with the Debian packages they come from:"
         "${copyright_comment}\n"
         " THIRD-PARTY-NOTICES in this folder names their sources.\n"
         "${licence_paragraphs}")
endif()

if(c_library STREQUAL "glibc" AND NOT components STREQUAL "")
  string(APPEND notices_text
         "\nRelinking with a changed C library (LGPL-2.1, section 6): the program's source\n"
         "is public, under the MIT licence. To run the program with a changed GNU C\n"
         "Library, install that library and build the program again from its source\n"
         "(cmake --preset release, then cmake --build --preset release), or link it\n"
         "dynamically against the library (add -DBRACKET_REPORT_STATIC=OFF to the first).\n")
endif()

list(REMOVE_DUPLICATES texts)
set(third_party_texts ${texts})
list(REMOVE_DUPLICATES third_party_packages)
list(REMOVE_DUPLICATES copyright_files)
foreach(text IN LISTS texts)
  set(path /usr/share/common-licenses/${text})
  if(EXISTS ${path})
    file(READ ${path} licence_text)
    string(APPEND notices_text "\n\n======== ${text}, from ${path}\n\n${licence_text}")
  else()
    string(APPEND notices_text "\n\n======== ${text}: ${path} is not on the build machine\n")
  endif()
endforeach()
# Packages of one source often share one copyright file; each text is given once.
set(copyright_hashes "")
foreach(path IN LISTS copyright_files)
  file(SHA256 ${path} hash)
  if(hash IN_LIST copyright_hashes)
    continue()
  endif()
  list(APPEND copyright_hashes ${hash})
  file(READ ${path} copyright_text)
  string(APPEND notices_text "\n\n======== The Debian copyright file ${path}\n\n${copyright_text}")
endforeach()

set(third_party_notices ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES)
file(WRITE ${third_party_notices} "${notices_text}")
