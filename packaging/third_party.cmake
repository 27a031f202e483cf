# SPDX-License-Identifier: MIT
# What the program's link takes from the toolchain, for the packages to name: each component is
# found by the library file it is linked from, and named by the Debian package that installed that
# file, with that package's version and its source package's, so that a toolchain update changes
# them with no edit. Sets
#   third_party_notices   the path of THIRD-PARTY-NOTICES, made in the build folder: every
#                         component, its version, licence and source, then the licence texts;
#   third_party_copyright_header  the fields that the Debian copyright file's header gives the
#                         whole program: its copyright lines, licences and a comment on what it
#                         holds and where the sources are kept;
#   third_party_copyright  the copyright file's licence paragraphs for those licences;
#   rpm_licence           the RPM's License, in SPDX, of the same licences;
#   embedded_parts        the parts of the program under licences of their own, with a symbol of
#                         each, which the package tests look for in the program;
#   built_using           the Debian Built-Using field's value (the components' source packages);
#   third_party_packages  the Debian packages named, and third_party_texts the licence texts held,
#                         which the package tests read the notices against;
#   sbom_components       each Debian package a component comes from, for the SBOM
#                         (packaging/sbom.cmake): component|licence|package|architecture|version|
#                         source package|source version|maintainer|homepage|snapshot address;
#   member_attributions   which part of the notices each library member or object file that the
#                         link takes comes under (packaging/notices_check.cmake reads the link map
#                         against it): a regular expression on "ARCHIVE(MEMBER)" or an object
#                         file's name|the name the notices give that part; the first that matches
#                         is taken;
#   linked_parts          the parts, as embedded_parts gives them but with no symbol, that only
#                         some machines' links take (libgcc's soft-fp routines, glibc's Bison-made
#                         parser), which the link map check confirms by their members;
#   stl_headers_notices   the STL notices quoted, from the libstdc++ headers the program includes;
#   third_party_missing   what the notices and the copyright file should hold but this machine
#                         lacks (a Debian copyright file, say): the package tests fail on it.

# Each component of a C library's static link: its name|its licence (SPDX)|the library files it
# is linked from|the licence texts in /usr/share/common-licenses that its licence points to|its
# licence's short name in a Debian copyright file, for the components of a Debian package. The
# builtins of LLVM's compiler-rt are found as the compiler's run-time library; a library file given
# by its full path (a bare-metal C library's, which the compiler finds only through the driver file
# that names it) is taken as it is.
set(gcc_licence "GPL-3.0-or-later WITH GCC-exception-3.1")
# A component under more licences than its list gives names the rest by this reference, which the
# notices explain: its Debian copyright file, which they quote, names each.
set(copyright_file_licences LicenseRef-Debian-copyright-file)
if(c_library STREQUAL "glibc")
  set(components
      "the GNU C Library (glibc)|LGPL-2.1-or-later|libc.a|LGPL-2.1|LGPL-2.1+"
      "GCC's run-time libraries (libstdc++, libgcc)|${gcc_licence}|libstdc++.a,libgcc.a,libgcc_eh.a|GPL-3|GPL-3+ with GCC-exception-3.1")
elseif(c_library STREQUAL "msvcrt")
  set(components
      "the mingw-w64 run-time library|ZPL-2.1 AND ${copyright_file_licences}|libmingw32.a,libmingwex.a,libmsvcrt.a|"
      "winpthreads, mingw-w64's POSIX threads library|MIT AND BSD-3-Clause|libwinpthread.a|"
      "GCC's run-time libraries (libstdc++, libgcc, libssp)|${gcc_licence}|libstdc++.a,libgcc.a,libgcc_eh.a,libssp.a|GPL-3")
elseif(c_library STREQUAL "wasi-libc")
  set(components
      "wasi-libc, whose C library is musl's|MIT AND Apache-2.0 WITH LLVM-exception AND BSD-2-Clause AND CC0-1.0 AND ${copyright_file_licences}|libc.a|Apache-2.0"
      "LLVM's C++ libraries (libc++, libc++abi)|Apache-2.0 WITH LLVM-exception|libc++.a,libc++abi.a|Apache-2.0"
      "LLVM's compiler-rt builtins|Apache-2.0 WITH LLVM-exception|compiler-rt|Apache-2.0")
elseif(c_library MATCHES "^(newlib|picolibc)$")
  # The bare-metal toolchain names the folder of its C library (baremetal_library_folder).
  set(gcc_runtime "GCC's run-time libraries (libstdc++, libgcc)|${gcc_licence}|${baremetal_library_folder}/libstdc++.a,libgcc.a|GPL-3")
  if(c_library STREQUAL "newlib")
    set(components
        "newlib, with libgloss's semihosting (rdimon)|BSD-3-Clause AND ${copyright_file_licences}|${baremetal_library_folder}/libc.a,${baremetal_library_folder}/librdimon.a|"
        "${gcc_runtime}")
  else()
    set(components
        "picolibc, with its semihosting library|BSD-3-Clause AND ${copyright_file_licences}|${baremetal_library_folder}/libc.a,${baremetal_library_folder}/libsemihost.a|"
        "${gcc_runtime}")
  endif()
else()
  set(components "")
endif()
if(program_link STREQUAL "dynamic" AND NOT platform_kind MATCHES "^(windows|wasi)$")
  # A dynamic program loads these libraries from the system instead of carrying them.
  set(components "")
endif()

find_program(BRACKET_REPORT_DPKG_QUERY dpkg-query)
set(compiler_query ${CMAKE_CXX_COMPILER})
if(CMAKE_CXX_COMPILER_TARGET)
  list(APPEND compiler_query ${CMAKE_CXX_COMPILE_OPTIONS_TARGET}${CMAKE_CXX_COMPILER_TARGET})
endif()
# The toolchain's flags name where its libraries are (a sysroot, and -B for the start files and
# libraries), as the link finds them.
separate_arguments(toolchain_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_EXE_LINKER_FLAGS}")
list(APPEND compiler_query ${toolchain_flags})
# The libraries of a sysroot of Debian packages (cmake/toolchains/debian_archive_sysroot.cmake)
# are named by the dpkg database it holds, by their paths inside it; the others by the machine's.
set(dpkg_database "")
set(dpkg_root "")
if(BRACKET_REPORT_SYSROOT AND EXISTS "${BRACKET_REPORT_SYSROOT}/var/lib/dpkg/status")
  set(dpkg_root "${BRACKET_REPORT_SYSROOT}")
  set(dpkg_database "--admindir=${BRACKET_REPORT_SYSROOT}/var/lib/dpkg")
endif()

set(system_name "${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR}")
if(debian_architecture)
  set(system_name "${CMAKE_SYSTEM_NAME} ${debian_architecture}")
endif()
string(CONCAT notices_text
       "Third-party components of bracket_report ${PROJECT_VERSION} for ${system_name}\n\n"
       "The program's own source, under the MIT licence, is the source tarball\n"
       "${package_name}-${PROJECT_VERSION}.tar.gz, released with the program.\n\n")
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
set(third_party_missing "")
set(sbom_components "")
set(built_using "")
set(third_party_packages "")
set(texts "")
set(copyright_files "")
set(snapshots "")
set(all_versions "")
# Each component's library files, between ",", as the compiler finds them; then the packages that
# own them, asked of dpkg at once, since each question reads the file lists of every package
# installed.
set(component_files "")
set(all_files "")
foreach(component IN LISTS components)
  string(REPLACE "|" ";" fields "${component}")
  list(GET fields 0 name)
  list(GET fields 2 libraries)
  string(REPLACE "," ";" libraries "${libraries}")
  set(files "")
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
    list(APPEND files ${file})
  endforeach()
  list(APPEND all_files ${files})
  list(JOIN files "," files)
  list(APPEND component_files "${files}")
endforeach()
# dpkg-query -S answers each file it knows with a line "PACKAGE[:ARCH][, ...]: FILE" (and a
# diverted one with a line "diversion by ..."): owned_files and their first packages, owners.
set(owned_files "")
set(owners "")
set(queried_files ${all_files})
if(dpkg_root)
  string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" root_expression "${dpkg_root}")
  list(TRANSFORM queried_files REPLACE "^${root_expression}/" "/")
endif()
if(BRACKET_REPORT_DPKG_QUERY AND all_files)
  execute_process(COMMAND ${BRACKET_REPORT_DPKG_QUERY} ${dpkg_database} -S ${queried_files}
                  OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REPLACE "\n" ";" answer "${answer}")
  foreach(line IN LISTS answer)
    if(NOT line MATCHES "^diversion " AND line MATCHES "^([^:, ]+).*: (/.*)$")
      list(APPEND owners ${CMAKE_MATCH_1})
      list(APPEND owned_files "${dpkg_root}${CMAKE_MATCH_2}")
    endif()
  endforeach()
endif()

foreach(component files IN ZIP_LISTS components component_files)
  string(REPLACE "|" ";" fields "${component}")
  list(GET fields 0 name)
  list(GET fields 1 licence)
  list(GET fields 3 licence_texts)
  string(REPLACE "," ";" files "${files}")
  set(packages "")
  foreach(file IN LISTS files)
    list(FIND owned_files "${file}" at)
    if(at GREATER_EQUAL 0)
      list(GET owners ${at} package)
      list(APPEND packages ${package})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(APPEND third_party_packages ${packages})

  string(APPEND notices_text "\n* ${name}\n  Licence: ${licence}\n")
  if(licence MATCHES "${copyright_file_licences}")
    string(APPEND notices_text
           "  (${copyright_file_licences}: the further licences that the Debian copyright\n"
           "  file of its package, quoted below, names file by file)\n")
  endif()
  set(versions "")
  foreach(package IN LISTS packages)
    execute_process(
      COMMAND ${BRACKET_REPORT_DPKG_QUERY} ${dpkg_database} -W
              "-f=\${Version}|\${source:Package}|\${source:Version}|\${Architecture}|\${Maintainer}|\${Homepage}"
              ${package}
      OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "|" ";" described "${described}")
    list(GET described 0 version)
    list(GET described 1 source)
    list(GET described 2 source_version)
    list(GET described 3 architecture)
    list(GET described 4 maintainer)
    list(GET described 5 homepage)
    # snapshot.debian.org keeps every version Debian's archive has held, by source package and
    # version, once the mirrors have dropped it.
    string(REPLACE "+" "%2B" snapshot_version "${source_version}")
    string(REPLACE ":" "%3A" snapshot_version "${snapshot_version}")
    set(snapshot https://snapshot.debian.org/package/${source}/${snapshot_version}/)
    string(APPEND notices_text
           "  Version: ${version}, from the Debian package ${package}\n"
           "  Source: Debian's source package ${source}, version ${source_version},\n"
           "    kept at ${snapshot}\n"
           "    (and by apt-get source ${source}=${source_version} while Debian's mirrors hold it)\n")
    list(APPEND snapshots "${source} ${source_version}, at ${snapshot}")
    list(APPEND sbom_components
         "${name}|${licence}|${package}|${architecture}|${version}|${source}|${source_version}|${maintainer}|${homepage}|${snapshot}")
    list(APPEND versions "${package} ${version}")
    list(APPEND all_versions "${package} ${version}")
    list(APPEND built_using "${source} (= ${source_version})")
    list(APPEND copyright_files /usr/share/doc/${package}/copyright)
  endforeach()
  if(packages STREQUAL "")
    string(APPEND notices_text
           "  Version: not known, since the toolchain's libraries are not from Debian packages\n")
  endif()
  list(APPEND texts ${licence_texts})
endforeach()
list(REMOVE_DUPLICATES built_using)
list(JOIN built_using ", " built_using)
list(REMOVE_DUPLICATES snapshots)

set(source_tarball_name ${package_name}-${PROJECT_VERSION}.tar.gz)
set(third_party_copyright_header "")
set(third_party_copyright "")
set(embedded_parts "")
set(rpm_licence MIT)
string(CONCAT libiberty_exception
       "In addition to the permissions in the GNU General Public License, the Free Software\n"
       "Foundation gives you unlimited permission to link the compiled version of this file\n"
       "into combinations with other programs, and to distribute those combinations without\n"
       "any restriction coming from the use of this file.  (The General Public License\n"
       "restrictions do apply in other respects; for example, they cover modification of\n"
       "the file, and distribution when not linked into a combined executable.)\n")
string(CONCAT soft_fp_exception
       "In addition to the permissions in the GNU Lesser General Public License, the Free\n"
       "Software Foundation gives you unlimited permission to link the compiled version of\n"
       "this file into combinations with other programs, and to distribute those\n"
       "combinations without any restriction coming from the use of this file.  (The Lesser\n"
       "General Public License restrictions do apply in other respects; for example, they\n"
       "cover modification of the file, and distribution when not linked into a combine\n"
       "executable.)\n")
string(CONCAT bison_exception
       "As a special exception, you may create a larger work that contains part or all of\n"
       "the Bison parser skeleton and distribute that work under terms of your choice, so\n"
       "long as that work isn't itself a parser generator using the skeleton or a modified\n"
       "version thereof as a parser skeleton.  Alternatively, if you modify or redistribute\n"
       "the parser skeleton itself, you may (at your option) remove this special exception,\n"
       "which will cause the skeleton and the resulting Bison output files to be licensed\n"
       "under the GNU General Public License without this special exception.\n\n"
       "This special exception was added by the Free Software Foundation in version 2.2 of\n"
       "Bison.\n")
# The parts of the program that come under licences of their own: each part's name, a symbol of
# it that nm finds in the release program (which the package tests look for), its copyright line
# and its licence, as a Debian copyright file names it and in SPDX. The lines are those of the
# parts' source files in glibc 2.36 and GCC 12, which the Debian copyright files of libc6-dev and
# gcc-12-base give only in part. GCC's libstdc++ carries libiberty's demangler wherever it is
# linked statically (glibc and mingw-w64 here; the bare-metal programs leave it out).
set(demangler_part "libiberty's C++ demangler (cp-demangle.c, libstdc++'s __cxa_demangle)|__cxa_demangle|2003-2022 Free Software Foundation, Inc.|GPL-2+ with libiberty-linking exception|GPL-2.0-or-later WITH GCC-exception-2.0")
# Parts that only some machines' links take, confirmed by the members of the link map that hold
# them rather than by a symbol: each part's name, no symbol, its copyright line and its licence as
# a Debian copyright file names it and in SPDX. libgcc's soft-float routines (soft-fp) are the GNU
# C Library's code, under its licence with a linking exception; glibc's plural-forms parser is
# intl/plural.y as Bison made it, with the exception of Bison's skeleton.
set(soft_fp_name "libgcc's soft-float routines (soft-fp, code shared with the GNU C Library, such as letf2.c and unordtf2.c)")
set(soft_fp_part "${soft_fp_name}||1997-2022 Free Software Foundation, Inc.|LGPL-2.1+ with soft-fp linking exception|LGPL-2.1-or-later WITH GCC-exception-2.0")
set(plural_name "glibc's plural-forms parser (intl/plural.y, made by Bison, __gettextparse)")
set(linked_parts "")
# Which part of the notices each library member or object file that the link takes comes under:
# a regular expression on "ARCHIVE(MEMBER)" or an object file's name, then "|" and the part's
# name; the first that matches is taken. The soft-fp members are named by soft-fp's own files
# (libgcc2.c's members begin with "_", the Arm assembler's with "_arm_"); POWER's IEEE 128-bit
# mode is KF.
set(float_mode "[sdtxhbk]f")
set(soft_fp_members
    "libgcc\\.a\\(((add|sub|mul|div|neg|eq|ne|ge|gt|le|lt|unord)${float_mode}[23]|fix(uns)?${float_mode}[sdt]i|float(un)?[sdt]i${float_mode}|extend${float_mode}${float_mode}2|trunc${float_mode}${float_mode}2)\\.o\\)|${soft_fp_name}")
set(gcc_runtime_name "GCC's run-time libraries (libstdc++, libgcc)")
set(gcc_runtime_members
    "(libgcc|libgcc_eh|libstdc\\+\\+|libsupc\\+\\+|libssp|libssp_nonshared)\\.a\\(.*\\)|${gcc_runtime_name}"
    "crt(begin|end|fastmath|prec(32|64|80))[ST]?\\.o|${gcc_runtime_name}")
set(demangler_members
    "libstdc\\+\\+\\.a\\(cp-demangle\\.o\\)|libiberty's C++ demangler (cp-demangle.c, libstdc++'s __cxa_demangle)")
set(member_attributions "")
if(c_library STREQUAL "glibc" AND NOT components STREQUAL "")
  list(APPEND linked_parts
       "${soft_fp_part}"
       "${plural_name}||1984-2021 Free Software Foundation, Inc.|GPL-3+ with Bison-2.2 exception|GPL-3.0-or-later WITH Bison-exception-2.2")
  list(APPEND member_attributions
       "${soft_fp_members}"
       "libc\\.a\\(plural\\.o\\)|${plural_name}"
       "libc\\.a\\(random_r\\.o\\)|glibc's random number generator (stdlib/random_r.c, from 4.4BSD)"
       "${demangler_members}"
       "(libc|libm|libm-[0-9.]+|libmvec|libpthread|libdl|librt)\\.a\\(.*\\)|the GNU C Library"
       "(crt1|rcrt1|Scrt1|gcrt1|grcrt1|crti|crtn)\\.o|the GNU C Library"
       ${gcc_runtime_members})
elseif(c_library STREQUAL "msvcrt")
  list(APPEND member_attributions
       "${demangler_members}"
       "(libmingw32|libmingwex|libmsvcrt|libmoldname|libkernel32|libuser32|libgdi32|libwinspool|libshell32|libole32|liboleaut32|libuuid|libcomdlg32|libadvapi32)\\.a\\(.*\\)|the mingw-w64 run-time library"
       "(crt2|crtbegin|crtend|dllcrt2)\\.o|the mingw-w64 run-time library"
       "(libwinpthread|libpthread)\\.a\\(.*\\)|winpthreads, mingw-w64's POSIX threads library"
       "(libgcc|libgcc_eh|libstdc\\+\\+|libssp|libssp_nonshared)\\.a\\(.*\\)|GCC's run-time libraries (libstdc++, libgcc, libssp)")
elseif(c_library STREQUAL "wasi-libc")
  list(APPEND member_attributions
       "libc\\.a\\(.*\\)|wasi-libc, whose C library is musl's"
       "crt1(-command|-reactor)?\\.o|wasi-libc, whose C library is musl's"
       "(libc\\+\\+|libc\\+\\+abi)\\.a\\(.*\\)|LLVM's C++ libraries (libc++, libc++abi)"
       "libclang_rt\\.builtins[^(]*\\.a\\(.*\\)|LLVM's compiler-rt builtins")
elseif(c_library STREQUAL "newlib")
  list(APPEND member_attributions
       "(libc|libc_nano|libg|libg_nano|libm|librdimon|librdimon_nano|libnosys)\\.a\\(.*\\)|newlib, with libgloss's semihosting (rdimon)"
       "(rdimon-crt0|crt0|rdimon-crt0-v2m)\\.o|newlib, with libgloss's semihosting (rdimon)"
       ${gcc_runtime_members} "crt[in]\\.o|${gcc_runtime_name}")
elseif(c_library STREQUAL "picolibc")
  list(APPEND member_attributions
       "(libc|libm|libsemihost|libcrt0[^(]*)\\.a\\(.*\\)|picolibc, with its semihosting library"
       "crt0[^/]*\\.o|picolibc, with its semihosting library"
       ${gcc_runtime_members} "crt[in]\\.o|${gcc_runtime_name}")
endif()
if(c_library STREQUAL "glibc" AND NOT components STREQUAL "")
  set(embedded_parts
      "the GNU C Library|__libc_start_main|1991-2022 Free Software Foundation, Inc.|LGPL-2.1+|LGPL-2.1-or-later"
      "glibc's random number generator (stdlib/random_r.c, from 4.4BSD)|random_r|1983 Regents of the University of California|BSD-3-clause|BSD-3-Clause"
      "GCC's run-time libraries (libstdc++, libgcc)|__gxx_personality_v0|1986-2022 Free Software Foundation, Inc.|GPL-3+ with GCC-Runtime-Library-3.1 exception|GPL-3.0-or-later WITH GCC-exception-3.1"
      "${demangler_part}")
elseif(c_library STREQUAL "msvcrt")
  set(embedded_parts "${demangler_part}")
endif()
set(notice_parts ${embedded_parts} ${linked_parts})
if(notice_parts)
  string(APPEND notices_text "\nParts of the program under licences and copyrights of their own:\n")
  foreach(part IN LISTS notice_parts)
    string(REPLACE "|" ";" part "${part}")
    list(GET part 0 part_name)
    list(GET part 2 holder)
    list(GET part 4 spdx_licence)
    string(APPEND notices_text "\n* ${part_name}\n  Copyright ${holder}\n  Licence: ${spdx_licence}\n")
  endforeach()
endif()
if(c_library STREQUAL "glibc" AND NOT components STREQUAL "")
  set(holders "")
  set(licences Expat)
  set(part_lines "")
  foreach(part IN LISTS notice_parts)
    string(REPLACE "|" ";" part "${part}")
    list(GET part 0 part_name)
    list(GET part 2 holder)
    list(GET part 3 debian_licence)
    list(GET part 4 spdx_licence)
    list(APPEND holders "${holder}")
    list(APPEND licences "${debian_licence}")
    string(APPEND rpm_licence " AND ${spdx_licence}")
    string(APPEND part_lines "\n  - ${part_name}:\n    ${holder}, ${debian_licence}")
  endforeach()
  list(REMOVE_DUPLICATES holders)
  list(JOIN holders "\n " holders)
  list(JOIN licences " and " licences)
  list(JOIN snapshots ";\n  " snapshot_lines)
  list(JOIN all_versions ",\n  " third_party_package_words)
  # The copyright file's header names the whole of what the program holds: the code of the other
  # projects is in no file of this source tree, so no Files paragraph can name it.
  string(APPEND third_party_copyright_header
         "\nCopyright: 2026 The bracket_report authors\n ${holders}\n"
         "License: ${licences}\n"
         "Comment: The program is linked statically, so beside the code of this source\n"
         " (Files: *) it holds code of the C and C++ libraries it was linked with, which\n"
         " no file of this source holds, from the Debian packages\n"
         "  ${third_party_package_words}:${part_lines}\n"
         " .\n"
         " The program's source is the source tarball ${source_tarball_name},\n"
         " released with this package. Debian's source packages of those libraries are\n"
         " kept by its snapshot archive, by source package and version:\n"
         "  ${snapshot_lines}.\n"
         " THIRD-PARTY-NOTICES.gz in this folder names them too, with their Debian\n"
         " copyright files.")
  # The licence texts: a pointer to those that /usr/share/common-licenses holds, in full those it
  # lacks (Debian Policy 12.5), taken from the Debian copyright files of the packages named.
  set(glibc_copyright "")
  if(EXISTS ${dpkg_root}/usr/share/doc/libc6-dev/copyright)
    file(READ ${dpkg_root}/usr/share/doc/libc6-dev/copyright glibc_copyright)
  endif()
  string(FIND "${glibc_copyright}" "incorporated from 4.4 BSD" bsd_start)
  set(bsd_text "")
  if(bsd_start GREATER_EQUAL 0)
    string(SUBSTRING "${glibc_copyright}" ${bsd_start} -1 bsd_text)
    string(REGEX MATCH "Redistribution and use[^*]*SUCH DAMAGE\\." bsd_text "${bsd_text}")
  endif()
  set(gcc_copyright_file "")
  foreach(path IN LISTS copyright_files)
    if(path MATCHES "/gcc-[0-9]+-base/|/libstdc\\+\\+|/libgcc")
      set(gcc_copyright_file ${path})
    endif()
  endforeach()
  set(rle_text "")
  if(EXISTS "${dpkg_root}${gcc_copyright_file}")
    file(READ ${dpkg_root}${gcc_copyright_file} gcc_copyright)
    string(REGEX MATCH "GCC RUNTIME LIBRARY EXCEPTION\n.*requirements of the license of GCC\\."
           rle_text "${gcc_copyright}")
  endif()
  if(bsd_text STREQUAL "")
    list(APPEND third_party_missing
         "the 4.4BSD licence, from /usr/share/doc/libc6-dev/copyright")
  endif()
  if(rle_text STREQUAL "")
    list(APPEND third_party_missing
         "the GCC Runtime Library Exception, from \"${gcc_copyright_file}\"")
  endif()
  # A licence text as a field's continuation lines: indented by one space, a blank line as " .".
  function(continuation text variable)
    string(REGEX REPLACE "\n[ \t]*" "\n " text "\n${text}")
    string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
    string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
    string(REGEX REPLACE "[ \n]+$" "" text "${text}")
    set(${variable} "${text}" PARENT_SCOPE)
  endfunction()
  continuation("${bsd_text}" bsd_lines)
  continuation("${rle_text}" rle_lines)
  continuation("${libiberty_exception}" libiberty_lines)
  continuation("${soft_fp_exception}" soft_fp_lines)
  continuation("${bison_exception}" bison_lines)
  string(APPEND third_party_copyright
         "\nLicense: LGPL-2.1+\n"
         " On Debian systems, the full text of the GNU Lesser General Public License,\n"
         " version 2.1, is in /usr/share/common-licenses/LGPL-2.1.\n"
         "\nLicense: BSD-3-clause${bsd_lines}\n"
         "\nLicense: GPL-3+ with GCC-Runtime-Library-3.1 exception\n"
         " On Debian systems, the full text of the GNU General Public License, version 3,\n"
         " is in /usr/share/common-licenses/GPL-3. The exception:\n .${rle_lines}\n"
         "\nLicense: GPL-2+ with libiberty-linking exception\n"
         " On Debian systems, the full text of the GNU General Public License, version 2,\n"
         " is in /usr/share/common-licenses/GPL-2. The exception:\n .${libiberty_lines}\n"
         "\nLicense: LGPL-2.1+ with soft-fp linking exception\n"
         " On Debian systems, the full text of the GNU Lesser General Public License,\n"
         " version 2.1, is in /usr/share/common-licenses/LGPL-2.1. The exception:\n .${soft_fp_lines}\n"
         "\nLicense: GPL-3+ with Bison-2.2 exception\n"
         " On Debian systems, the full text of the GNU General Public License, version 3,\n"
         " is in /usr/share/common-licenses/GPL-3. The exception:\n .${bison_lines}\n")
  string(APPEND notices_text
         "\nRelinking with a changed C library (LGPL-2.1, section 6): the program's source\n"
         "is the source tarball ${source_tarball_name}, released with the program,\n"
         "under the MIT licence. To run the program with a changed GNU C Library, install\n"
         "that library and build the program again from its source (cmake --preset\n"
         "release, then cmake --build --preset release), or link it dynamically against\n"
         "the library (add -DBRACKET_REPORT_STATIC=OFF to the first).\n")
endif()
if(demangler_part IN_LIST embedded_parts)
  string(APPEND notices_text
         "\n\n======== libiberty's linking exception, from libiberty/cp-demangle.c\n\n"
         "${libiberty_exception}")
  list(APPEND texts GPL-2)
endif()
if(soft_fp_part IN_LIST linked_parts)
  string(APPEND notices_text
         "\n\n======== soft-fp's linking exception, from libgcc/soft-fp/*.c\n\n"
         "${soft_fp_exception}")
endif()
if(c_library STREQUAL "glibc" AND NOT components STREQUAL "")
  string(APPEND notices_text
         "\n\n======== Bison's exception for its parser skeleton, in intl/plural.c\n\n"
         "${bison_exception}")
endif()
# The notices that libstdc++'s STL headers carry from Hewlett-Packard's and Silicon Graphics' code,
# which the program's own code is compiled from wherever it is linked with libstdc++: those of
# the headers that the program's sources include, as the compiler lists them.
set(stl_headers_notices "")
if(NOT components STREQUAL "" AND NOT c_library STREQUAL "wasi-libc")
  include(${CMAKE_CURRENT_LIST_DIR}/stl_notices.cmake)
  get_target_property(program_sources bracket_report SOURCES)
  list(TRANSFORM program_sources PREPEND ${PROJECT_SOURCE_DIR}/)
  # compiler_query carries the build's compile flags already.
  execute_process(COMMAND ${compiler_query} -std=c++20 -M ${program_sources}
                  OUTPUT_VARIABLE depends RESULT_VARIABLE depends_status ERROR_VARIABLE depends_error)
  if(NOT depends_status EQUAL 0)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} -M does not list the program's headers: ${depends_error}")
  endif()
  string(REGEX REPLACE "[ \t\\\n]+" ";" depends "${depends}")
  stl_notices(stl_headers_notices ${depends})
  if(stl_headers_notices)
    string(APPEND notices_text
           "\n\n======== The STL notices of libstdc++'s headers that the program is compiled from\n")
    foreach(notice IN LISTS stl_headers_notices)
      string(APPEND notices_text "\n${notice}\n")
    endforeach()
  endif()
endif()

# Every licence text that the notices name is held in them, for the packages that go where there
# is no /usr/share/common-licenses: those the components' and parts' SPDX licences point to, and
# those that the Debian copyright files they quote point to (GPL, a link to GPL-3, by its file).
list(REMOVE_DUPLICATES copyright_files)
set(named_licences "")
foreach(component IN LISTS components notice_parts)
  string(REPLACE "|" ";" fields "${component}")
  list(LENGTH fields count)
  if(count GREATER 4)
    list(GET fields 4 licence)
  else()
    list(GET fields 1 licence)
  endif()
  list(APPEND named_licences "${licence}")
endforeach()
foreach(spdx_text LGPL-2.0:LGPL-2 LGPL-2.1:LGPL-2.1 LGPL-3.0:LGPL-3 GPL-2.0:GPL-2 GPL-3.0:GPL-3
                  Apache-2.0:Apache-2.0 CC0-1.0:CC0-1.0 MPL-2.0:MPL-2.0)
  string(REPLACE ":" ";" spdx_text "${spdx_text}")
  list(GET spdx_text 0 spdx_id)
  list(GET spdx_text 1 text)
  string(REPLACE "." "\\." spdx_expression "${spdx_id}")
  if(named_licences MATCHES "(^|[ (;])${spdx_expression}(-only|-or-later)?($|[ );])")
    list(APPEND texts ${text})
  endif()
endforeach()
foreach(path IN LISTS copyright_files)
  # One the machine lacks is told below.
  if(NOT EXISTS ${dpkg_root}${path})
    continue()
  endif()
  file(READ ${dpkg_root}${path} copyright_text)
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" references
         "${copyright_text}")
  foreach(reference IN LISTS references)
    if(EXISTS ${reference})
      file(REAL_PATH ${reference} reference)
      get_filename_component(text ${reference} NAME)
      list(APPEND texts ${text})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES texts)
set(third_party_texts ${texts})
list(REMOVE_DUPLICATES third_party_packages)
foreach(text IN LISTS texts)
  set(path /usr/share/common-licenses/${text})
  if(EXISTS ${path})
    file(READ ${path} licence_text)
    string(APPEND notices_text "\n\n======== ${text}, from ${path}\n\n${licence_text}")
  else()
    string(APPEND notices_text "\n\n======== ${text}: ${path} is not on the build machine\n")
    list(APPEND third_party_missing "the licence text ${path}")
  endif()
endforeach()
# Packages of one source often share one copyright file; each text is given once.
set(copyright_hashes "")
foreach(path IN LISTS copyright_files)
  if(NOT EXISTS ${dpkg_root}${path})
    list(APPEND third_party_missing "the Debian copyright file ${path}")
    string(APPEND notices_text
           "\n\n======== The Debian copyright file ${path}: not on the build machine\n")
    continue()
  endif()
  file(SHA256 ${dpkg_root}${path} hash)
  if(hash IN_LIST copyright_hashes)
    continue()
  endif()
  list(APPEND copyright_hashes ${hash})
  file(READ ${dpkg_root}${path} copyright_text)
  string(APPEND notices_text "\n\n======== The Debian copyright file ${path}\n\n${copyright_text}")
endforeach()

set(third_party_notices ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES)
file(WRITE ${third_party_notices} "${notices_text}")
if(third_party_missing)
  list(JOIN third_party_missing "; " missing)
  message(WARNING "The packages' notices and copyright file lack what this machine does not have: "
                  "${missing}. The packages are made without it, and their notices' checks fail.")
endif()
