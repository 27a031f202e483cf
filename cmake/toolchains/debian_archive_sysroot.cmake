# SPDX-License-Identifier: MIT
# A sysroot of Debian's own C library and GCC run-time for a Debian architecture, as the archive
# holds them now: the candidates that apt names for `architecture` (the security archive's where
# it has them), downloaded with apt-get download and unpacked into `folder`/root. Debian 12's
# cross compilers come with their own copies of these (libc6-dev-ARCH-cross and the like), built
# before Debian 12's release and not updated by its security archive; the compiler is pointed at
# this sysroot instead (debian_cross_linux.cmake). A dpkg database in the sysroot
# (`folder`/root/var/lib/dpkg) names each file's package, with its version and source, as the
# packages' notices read them (dpkg-query --admindir). The sysroot is made once for a build
# folder, and again when apt's candidates change.
#
# The packages are downloaded, not installed: multiarch libc6-dev:ARCH must have the very version
# of the machine's libc6-dev, which the archive does not give on every architecture (Debian 12's
# security archive leaves some out), and it would not be found first by the cross compiler.
set(debian_archive_sysroot_packages libc6 libc6-dev linux-libc-dev libgcc-12-dev libstdc++-12-dev gcc-12-base
                                    libgcc-s1 libstdc++6)

function(debian_archive_sysroot architecture folder)
  # CMake reads a toolchain file more than once in a run: apt is asked once.
  get_property(checked GLOBAL PROPERTY bracket_report_sysroot_checked_${architecture})
  if(checked)
    return()
  endif()
  set_property(GLOBAL PROPERTY bracket_report_sysroot_checked_${architecture} TRUE)
  foreach(tool apt-get apt-cache dpkg-deb tar)
    string(MAKE_C_IDENTIFIER "${tool}" name)
    find_program(BRACKET_REPORT_SYSROOT_${name} ${tool})
    if(NOT BRACKET_REPORT_SYSROOT_${name})
      message(FATAL_ERROR "${tool} was not found, which making the sysroot of Debian's C library "
                          "for ${architecture} needs (on Debian: apt-get install apt dpkg tar).")
    endif()
  endforeach()
  set(packages ${debian_archive_sysroot_packages})
  list(TRANSFORM packages APPEND ":${architecture}")
  # apt's candidates, which name the sysroot's contents: "PACKAGE=VERSION" each.
  execute_process(COMMAND ${BRACKET_REPORT_SYSROOT_apt_cache} policy ${packages}
                  OUTPUT_VARIABLE policy RESULT_VARIABLE status ERROR_QUIET)
  string(REGEX MATCHALL "(^|\n)[^ \n]+:\n  Installed: [^\n]*\n  Candidate: [^\n]+" entries
         "${policy}")
  set(wanted "")
  foreach(entry IN LISTS entries)
    string(REGEX MATCH "([^ \n]+):\n  Installed: [^\n]*\n  Candidate: ([^\n]+)" _ "${entry}")
    if(NOT CMAKE_MATCH_2 STREQUAL "(none)")
      list(APPEND wanted "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
    endif()
  endforeach()
  list(LENGTH wanted found)
  list(LENGTH packages needed)
  if(NOT status EQUAL 0 OR NOT found EQUAL needed)
    message(FATAL_ERROR
            "apt has no candidate for some of ${packages}, which the sysroot of Debian's C library "
            "for ${architecture} is made of: add the architecture and read the archive's lists "
            "(as root: dpkg --add-architecture ${architecture} && apt-get update).")
  endif()
  list(JOIN wanted "\n" wanted_text)
  set(made "${folder}/packages.txt")
  if(EXISTS "${made}")
    file(READ "${made}" made_text)
    if(made_text STREQUAL "${wanted_text}\n")
      return()
    endif()
  endif()
  message(STATUS "Making the sysroot of Debian's C library for ${architecture} in ${folder}: "
                 "${wanted}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}/debs" "${folder}/root/var/lib/dpkg/info")
  execute_process(COMMAND ${BRACKET_REPORT_SYSROOT_apt_get} download ${wanted}
                  WORKING_DIRECTORY "${folder}/debs" RESULT_VARIABLE status
                  ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "apt-get download ${wanted} failed: ${error}")
  endif()
  file(GLOB debs "${folder}/debs/*.deb")
  set(database "")
  foreach(deb IN LISTS debs)
    execute_process(COMMAND ${BRACKET_REPORT_SYSROOT_dpkg_deb} -x "${deb}" "${folder}/root"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${BRACKET_REPORT_SYSROOT_dpkg_deb} -f "${deb}"
                    OUTPUT_VARIABLE control COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${BRACKET_REPORT_SYSROOT_dpkg_deb} -f "${deb}" Package
                    OUTPUT_VARIABLE package OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    # dpkg's database: the package's control fields, installed, and the files it holds.
    string(REGEX REPLACE "\n+$" "" control "${control}")
    string(APPEND database "${control}\nStatus: install ok installed\n\n")
    execute_process(COMMAND ${BRACKET_REPORT_SYSROOT_dpkg_deb} --fsys-tarfile "${deb}"
                    COMMAND ${BRACKET_REPORT_SYSROOT_tar} -t
                    OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX REPLACE "(^|\n)\\./" "\\1/" listed "${listed}")
    string(REGEX REPLACE "/\n" "\n" listed "${listed}")
    string(REGEX REPLACE "^\n+" "" listed "${listed}")
    file(WRITE "${folder}/root/var/lib/dpkg/info/${package}:${architecture}.list" "${listed}")
  endforeach()
  file(WRITE "${folder}/root/var/lib/dpkg/status" "${database}")
  # The database's layout: that of multiarch dpkg, whose file lists are named PACKAGE:ARCH.
  file(WRITE "${folder}/root/var/lib/dpkg/info/format" "1\n")
  file(WRITE "${made}" "${wanted_text}\n")
endfunction()
