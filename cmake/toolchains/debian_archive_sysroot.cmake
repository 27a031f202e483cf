# SPDX-License-Identifier: MIT
# The sysroots of Debian's own C library and GCC run-time for the Debian architectures whose Linux
# programs take the archive route (debian_cross_linux.cmake), as the archive holds them now: the
# candidates that apt names for each architecture (the security archive's where it has them),
# downloaded with apt-get download and unpacked into FOLDER/root. Debian 12's cross compilers come
# with their own copies of these (libc6-dev-ARCH-cross and the like), built before Debian 12's
# release and not updated by its security archive; the compiler is pointed at the sysroot instead.
# A dpkg database in the sysroot (FOLDER/root/var/lib/dpkg) names each file's package, with its
# version and source, as the packages' notices read them (dpkg-query --admindir); FOLDER's
# packages.txt lists the PACKAGE:ARCH=VERSION it was made of.
#
# They are made once a machine, as its cross compilers are installed, by tools/install_packages
# (as root), in BRACKET_REPORT_DEBIAN_SYSROOTS/ARCH; a configure only reads them. By hand:
#   cmake -P cmake/toolchains/debian_archive_sysroot.cmake stale ARCH...
#       asks apt once for every architecture's candidates and prints one line for each
#       architecture whose sysroot is missing or was made of others: ARCH PACKAGE:ARCH=VERSION...
#   cmake -P cmake/toolchains/debian_archive_sysroot.cmake make ARCH [PACKAGE:ARCH=VERSION...]
#       makes ARCH's sysroot of those packages (apt's candidates if none are given), afresh
# -DBRACKET_REPORT_DEBIAN_SYSROOTS=FOLDER before -P names another folder for them.
#
# The packages are downloaded, not installed: multiarch libc6-dev:ARCH must have the very version
# of the machine's libc6-dev, which the archive does not give on every architecture (Debian 12's
# security archive leaves some out), and it would not be found first by the cross compiler.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
set(debian_archive_sysroot_packages libc6 libc6-dev linux-libc-dev libgcc-12-dev libstdc++-12-dev
                                    gcc-12-base libgcc-s1 libstdc++6)
if(NOT DEFINED BRACKET_REPORT_DEBIAN_SYSROOTS)
  set(BRACKET_REPORT_DEBIAN_SYSROOTS /var/lib/bracket-report/sysroots)
endif()
set(debian_archive_sysroot_script ${CMAKE_CURRENT_LIST_FILE})

function(debian_archive_sysroot_tools)
  foreach(tool apt-get apt-cache dpkg-deb tar)
    string(MAKE_C_IDENTIFIER "${tool}" name)
    find_program(sysroot_${name} ${tool})
    if(NOT sysroot_${name})
      message(FATAL_ERROR "${tool} was not found, which making the sysroots of Debian's C library "
                          "needs (on Debian: apt-get install apt dpkg tar).")
    endif()
    set(sysroot_${name} ${sysroot_${name}} PARENT_SCOPE)
  endforeach()
endfunction()

# apt's candidates for every architecture given, asked at once: `prefix`_ARCH is set to the list
# of PACKAGE:ARCH=VERSION of that architecture.
function(debian_archive_sysroot_candidates prefix)
  debian_archive_sysroot_tools()
  set(asked "")
  foreach(architecture IN LISTS ARGN)
    set(packages ${debian_archive_sysroot_packages})
    list(TRANSFORM packages APPEND ":${architecture}")
    list(APPEND asked ${packages})
  endforeach()
  execute_process(COMMAND ${sysroot_apt_cache} policy ${asked}
                  OUTPUT_VARIABLE policy RESULT_VARIABLE status ERROR_QUIET)
  string(REGEX MATCHALL "(^|\n)[^ \n]+:\n  Installed: [^\n]*\n  Candidate: [^\n]+" entries
         "${policy}")
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "([^ \n]+):([^ \n:]+):\n  Installed: [^\n]*\n  Candidate: ([^\n]+)" _
           "${entry}")
    if(CMAKE_MATCH_2 AND NOT CMAKE_MATCH_3 STREQUAL "(none)")
      list(APPEND wanted_${CMAKE_MATCH_2} "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}=${CMAKE_MATCH_3}")
    endif()
  endforeach()
  list(LENGTH debian_archive_sysroot_packages needed)
  foreach(architecture IN LISTS ARGN)
    list(LENGTH wanted_${architecture} found)
    if(NOT status EQUAL 0 OR NOT found EQUAL needed)
      message(FATAL_ERROR
              "apt has no candidate for some of ${debian_archive_sysroot_packages} of "
              "${architecture}, which the sysroot of Debian's C library for ${architecture} is "
              "made of: add the architecture and read the archive's lists (as root: dpkg "
              "--add-architecture ${architecture} && apt-get update).")
    endif()
    set(${prefix}_${architecture} "${wanted_${architecture}}" PARENT_SCOPE)
  endforeach()
endfunction()

# Makes `folder` afresh, a sysroot of the packages `wanted` (PACKAGE:ARCH=VERSION each) of
# `architecture`; it replaces an older one only once it is whole.
function(debian_archive_sysroot architecture folder wanted)
  debian_archive_sysroot_tools()
  message(STATUS "Making the sysroot of Debian's C library for ${architecture} in ${folder}: "
                 "${wanted}")
  set(made "${folder}.new")
  file(REMOVE_RECURSE "${made}")
  file(MAKE_DIRECTORY "${made}/debs" "${made}/root/var/lib/dpkg/info")
  execute_process(COMMAND ${sysroot_apt_get} download ${wanted}
                  WORKING_DIRECTORY "${made}/debs" RESULT_VARIABLE status
                  ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "apt-get download ${wanted} failed: ${error}")
  endif()
  file(GLOB debs "${made}/debs/*.deb")
  set(database "")
  foreach(deb IN LISTS debs)
    execute_process(COMMAND ${sysroot_dpkg_deb} -x "${deb}" "${made}/root"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${sysroot_dpkg_deb} -f "${deb}"
                    OUTPUT_VARIABLE control COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${sysroot_dpkg_deb} -f "${deb}" Package
                    OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    # dpkg's database: the package's control fields, installed, and the files it holds.
    string(REGEX REPLACE "\n+$" "" control "${control}")
    string(APPEND database "${control}\nStatus: install ok installed\n\n")
    execute_process(COMMAND ${sysroot_dpkg_deb} --fsys-tarfile "${deb}"
                    COMMAND ${sysroot_tar} -t
                    OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "(^|\n)\\./" "\\1/" listed "${listed}")
    string(REGEX REPLACE "/\n" "\n" listed "${listed}")
    string(REGEX REPLACE "^\n+" "" listed "${listed}")
    file(WRITE "${made}/root/var/lib/dpkg/info/${package}:${architecture}.list" "${listed}")
  endforeach()
  file(REMOVE_RECURSE "${made}/debs")
  # A link to an absolute path (libc6's /lib64/ld.so.1 on mips64el, ld64.so.2 on ppc64el, which
  # libc.so names) is made relative, so that the linker finds its target in the sysroot.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${made}/root/*")
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK "${entry}")
      file(READ_SYMLINK "${entry}" target)
      if(IS_ABSOLUTE "${target}")
        get_filename_component(entry_folder "${entry}" DIRECTORY)
        file(RELATIVE_PATH target "${entry_folder}" "${made}/root${target}")
        file(REMOVE "${entry}")
        file(CREATE_LINK "${target}" "${entry}" SYMBOLIC)
      endif()
    endif()
  endforeach()
  file(WRITE "${made}/root/var/lib/dpkg/status" "${database}")
  # The database's layout: that of multiarch dpkg, whose file lists are named PACKAGE:ARCH.
  file(WRITE "${made}/root/var/lib/dpkg/info/format" "1\n")
  list(JOIN wanted "\n" wanted_text)
  file(WRITE "${made}/packages.txt" "${wanted_text}\n")
  file(REMOVE_RECURSE "${folder}")
  file(RENAME "${made}" "${folder}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  # The words after -P FILE.
  set(words "")
  set(script_at -1)
  math(EXPR last "${CMAKE_ARGC} - 1")
  foreach(index RANGE ${last})
    if(script_at GREATER_EQUAL 0 AND index GREATER script_at)
      list(APPEND words "${CMAKE_ARGV${index}}")
    elseif(CMAKE_ARGV${index} STREQUAL "-P")
      math(EXPR script_at "${index} + 1")
    endif()
  endforeach()
  list(POP_FRONT words what)
  if(what STREQUAL "stale" AND words)
    debian_archive_sysroot_candidates(wanted ${words})
    foreach(architecture IN LISTS words)
      list(JOIN wanted_${architecture} "\n" wanted_text)
      set(record "${BRACKET_REPORT_DEBIAN_SYSROOTS}/${architecture}/packages.txt")
      set(made_text "")
      if(EXISTS "${record}")
        file(READ "${record}" made_text)
      endif()
      if(NOT made_text STREQUAL "${wanted_text}\n")
        list(JOIN wanted_${architecture} " " line)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${architecture} ${line}")
      endif()
    endforeach()
  elseif(what STREQUAL "make" AND words)
    list(POP_FRONT words architecture)
    if(NOT words)
      debian_archive_sysroot_candidates(wanted ${architecture})
      set(words ${wanted_${architecture}})
    endif()
    debian_archive_sysroot(${architecture} "${BRACKET_REPORT_DEBIAN_SYSROOTS}/${architecture}"
                           "${words}")
  else()
    message(FATAL_ERROR "usage: cmake [-DBRACKET_REPORT_DEBIAN_SYSROOTS=FOLDER] -P "
                        "${CMAKE_CURRENT_LIST_FILE} stale ARCH... | make ARCH "
                        "[PACKAGE:ARCH=VERSION...]")
  endif()
endif()
