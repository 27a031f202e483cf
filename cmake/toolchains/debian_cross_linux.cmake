# SPDX-License-Identifier: MIT
# What the Linux cross toolchains share: Debian's cross compiler for `triplet` (package
# g++-<triplet>), the qemu-user `emulator` that runs the programs built with them (there is no
# binfmt registration to start them directly), and the C library and GCC run-time they link, by
# `route`:
#   archive  Debian's own packages of that architecture, as the archive holds them now (its
#            security updates included), unpacked into the machine's sysroot for the
#            architecture (debian_archive_sysroot.cmake, made by tools/install_packages), which
#            the compiler searches before its own copies; for Debian's release architectures;
#   cross    the cross toolchain's own copies under /usr/<triplet> (libc6-dev-ARCH-cross and the
#            like), which Debian 12 updates only with the cross toolchain; for the ports, which
#            have no packages of their own in Debian 12's archive.
# The cache variable BRACKET_REPORT_DEBIAN_SYSROOT names the sysroot's folder (the one holding
# packages.txt and root/), by default the machine's for the architecture; a configure never asks
# apt. Read with -DDEBIAN_CROSS_LINUX_ROUTE_ONLY=ON (tools/platforms.cmake sysroots), the macro
# only sets debian_cross_linux_triplet and debian_cross_linux_route.
include(${CMAKE_CURRENT_LIST_DIR}/../find_tool.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/debian_archive_sysroot.cmake)

macro(debian_cross_linux triplet emulator route)
  set(debian_cross_linux_triplet ${triplet})
  set(debian_cross_linux_route ${route})
  if(NOT DEBIAN_CROSS_LINUX_ROUTE_ONLY)
    _debian_cross_linux(${triplet} ${emulator} ${route})
  endif()
endmacro()

macro(_debian_cross_linux triplet emulator route)
  set(CMAKE_SYSTEM_NAME Linux)
  string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR ${triplet})
  bracket_report_find_tool(BRACKET_REPORT_C_COMPILER_${triplet} ${triplet}-gcc g++-${triplet})
  bracket_report_find_tool(BRACKET_REPORT_CXX_COMPILER_${triplet} ${triplet}-g++ g++-${triplet})
  set(CMAKE_C_COMPILER ${BRACKET_REPORT_C_COMPILER_${triplet}})
  set(CMAKE_CXX_COMPILER ${BRACKET_REPORT_CXX_COMPILER_${triplet}})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  bracket_report_find_tool(BRACKET_REPORT_EMULATOR_${triplet} ${emulator} qemu-user)
  set(BRACKET_REPORT_C_LIBRARY_ROUTE ${route})

  if("${route}" STREQUAL "archive")
    bracket_report_find_tool(BRACKET_REPORT_DPKG_ARCHITECTURE dpkg-architecture dpkg-dev)
    execute_process(COMMAND ${BRACKET_REPORT_DPKG_ARCHITECTURE} -t ${triplet} -qDEB_HOST_ARCH
                    OUTPUT_VARIABLE _architecture OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${BRACKET_REPORT_DPKG_ARCHITECTURE} -t ${triplet} -qDEB_HOST_MULTIARCH
                    OUTPUT_VARIABLE _multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(BRACKET_REPORT_DEBIAN_SYSROOT ${BRACKET_REPORT_DEBIAN_SYSROOTS}/${_architecture}
        CACHE PATH "The sysroot of Debian's C library for ${_architecture}, which \
tools/install_packages makes")
    # The trial builds read the same sysroot.
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRACKET_REPORT_DEBIAN_SYSROOT)
    set(BRACKET_REPORT_SYSROOT ${BRACKET_REPORT_DEBIAN_SYSROOT}/root)
    set(_make "tools/install_packages (as root), or cmake -DBRACKET_REPORT_DEBIAN_SYSROOTS=\
FOLDER -P ${debian_archive_sysroot_script} make ${_architecture} for a sysroot in \
FOLDER/${_architecture}")
    if(NOT EXISTS ${BRACKET_REPORT_DEBIAN_SYSROOT}/packages.txt)
      message(FATAL_ERROR "The sysroot of Debian's C library for ${_architecture}, "
                          "${BRACKET_REPORT_DEBIAN_SYSROOT}, is missing: ${_make} makes it.")
    endif()
    set(_s ${BRACKET_REPORT_SYSROOT})
    execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=include
                    OUTPUT_VARIABLE _compiler_include OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpversion
                    OUTPUT_VARIABLE _gcc_major OUTPUT_STRIP_TRAILING_WHITESPACE)
    # GCC's run-time is in its folder by the compiler's triplet (i686-linux-gnu), the C library's
    # by the multiarch one (i386-linux-gnu).
    set(_gcc_folder ${_s}/usr/lib/gcc/${triplet}/${_gcc_major})
    foreach(_file ${_gcc_folder}/libstdc++.a ${_gcc_folder}/crtbegin.o
                  ${_s}/usr/lib/${_multiarch}/libc.a ${_s}/usr/include/${_multiarch}/c++/${_gcc_major})
      if(NOT EXISTS ${_file})
        message(FATAL_ERROR "The sysroot of Debian's C library for ${_architecture} has no "
                            "${_file}, which the link and the compiler take from it: ${_make} "
                            "makes it again.")
      endif()
    endforeach()
    # The compiler's own headers (its intrinsics) stay; the C library's and libstdc++'s headers,
    # its start files and libraries are the sysroot's, named before the cross toolchain's
    # /usr/<triplet>, which the compiler would otherwise search first. -B is where
    # -print-file-name looks too, so the packages' notices find the sysroot's libraries.
    set(_c_flags "--sysroot=${_s} -nostdinc -isystem ${_compiler_include} -isystem ${_s}/usr/include/${_multiarch} -isystem ${_s}/usr/include")
    set(CMAKE_C_FLAGS_INIT "${_c_flags}")
    set(CMAKE_CXX_FLAGS_INIT "--sysroot=${_s} -nostdinc -isystem ${_s}/usr/include/c++/${_gcc_major} -isystem ${_s}/usr/include/${_multiarch}/c++/${_gcc_major} -isystem ${_s}/usr/include/c++/${_gcc_major}/backward -isystem ${_compiler_include} -isystem ${_s}/usr/include/${_multiarch} -isystem ${_s}/usr/include")
    set(_link_flags "-B${_gcc_folder}/ -B${_s}/usr/lib/${_multiarch}/ -L${_s}/usr/lib/${_multiarch} -L${_s}/lib/${_multiarch}")
    set(CMAKE_EXE_LINKER_FLAGS_INIT "${_link_flags}")
    set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_link_flags}")
    set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_link_flags}")
    set(CMAKE_FIND_ROOT_PATH ${_s})
    # -L names the folder that dynamically linked programs load their libraries from.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_EMULATOR_${triplet}} -L ${_s})
  elseif("${route}" STREQUAL "cross")
    set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
    set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_EMULATOR_${triplet}} -L /usr/${triplet})
  else()
    message(FATAL_ERROR "debian_cross_linux: the route is archive or cross, not \"${route}\"")
  endif()
endmacro()
