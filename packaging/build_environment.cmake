# SPDX-License-Identifier: MIT
# The record of the build's environment, beside the packages: NAME.buildinfo (NAME the packages'
# own, as packaging/package.cmake gives it), a Debian .buildinfo file (deb-buildinfo(5)) of a
# build made outside dpkg-buildpackage: the checksums (MD5, SHA-1, SHA-256) and sizes of the
# release's files (the packages, their SBOMs and the source tarball; the checksums file names the
# record), the date (Build-Date, the packages' SOURCE_DATE_EPOCH), what taints the machine as dpkg
# tells it, and Installed-Build-Depends: with their versions, every Essential package, the Debian
# packages that own what made the bytes and the programs the build runs (the compilers and the
# programs they run, the linker and binutils, the libraries and headers the program is built
# from, CMake, Ninja, git and the tools that make the packages), and every package those depend
# on, as Debian's own .buildinfo does. packaging/build_environment_write.cmake writes it once
# CPack has made the packages, asking dpkg then. Included from packaging/package.cmake before
# CPack, after packaging/third_party.cmake (which sets all_files, the components' libraries).
set(environment_files "")
foreach(tool ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER} ${CMAKE_LINKER} ${CMAKE_AR}
             ${CMAKE_RANLIB} ${CMAKE_STRIP} ${CMAKE_OBJCOPY} ${CMAKE_COMMAND}
             ${CMAKE_MAKE_PROGRAM} ${BRACKET_REPORT_OBJCOPY})
  if(IS_ABSOLUTE "${tool}" AND EXISTS "${tool}")
    list(APPEND environment_files "${tool}")
  endif()
endforeach()
# The programs the compiler driver runs, and the headers of the C and C++ libraries, as the driver
# finds them.
foreach(program cc1 cc1plus collect2 as ld lto-wrapper wasm-ld)
  execute_process(COMMAND ${compiler_query} -print-prog-name=${program}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    list(APPEND environment_files "${path}")
  endif()
endforeach()
separate_arguments(environment_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
set(headers_source ${PROJECT_BINARY_DIR}/build_environment_headers.cpp)
file(WRITE ${headers_source} "#include <cstdio>\n#include <vector>\n")
execute_process(COMMAND ${compiler_query} ${environment_flags} -E -M ${headers_source}
                OUTPUT_VARIABLE header_list ERROR_QUIET)
string(REGEX REPLACE "[ \t\\\\\n]+" ";" header_list "${header_list}")
foreach(header IN LISTS header_list)
  if(header MATCHES "/(stdio\\.h|cstdio|iostream|vector)$")
    list(APPEND environment_files "${header}")
  endif()
endforeach()
list(APPEND environment_files ${all_files})
# The other programs that the build runs, as tracing a release build's execve calls finds them
# (strace -f -e trace=execve): git, which dates the packages and makes the source tarball; ar,
# tar and gzip, which put the packages in order; dpkg's modules, which the record's script asks
# what taints the machine; and the programs rpmbuild's scripts run on the packaged files, file
# and eu-elfclassify among them. The Essential packages' programs (the shells, coreutils, sed,
# grep, find), which run too, are named with every Essential package.
set(environment_tools dpkg-deb tar gzip)
if(source_checkout)
  list(APPEND environment_files ${BRACKET_REPORT_GIT})
endif()
if(make_rpm)
  list(APPEND environment_tools rpmbuild file eu-elfclassify)
endif()
foreach(tool IN LISTS environment_tools)
  find_program(environment_tool_${tool} ${tool})
  if(environment_tool_${tool})
    list(APPEND environment_files "${environment_tool_${tool}}")
  endif()
endforeach()
find_program(environment_perl perl)
if(environment_perl)
  execute_process(COMMAND ${environment_perl} -MDpkg::Vendor -e "print \$INC{'Dpkg/Vendor.pm'}"
                  OUTPUT_VARIABLE dpkg_vendor_module ERROR_QUIET)
  if(IS_ABSOLUTE "${dpkg_vendor_module}" AND EXISTS "${dpkg_vendor_module}")
    list(APPEND environment_files "${dpkg_vendor_module}")
  endif()
endif()
# The files of a sysroot of Debian packages (cmake/toolchains/debian_archive_sysroot.cmake) are of
# packages unpacked there, not installed: the notices, the SBOM and Static-Built-Using name them,
# and the record names the machine's own packages alone.
set(resolved "")
foreach(file IN LISTS environment_files)
  file(REAL_PATH "${file}" file)
  if(BRACKET_REPORT_SYSROOT)
    string(FIND "${file}" "${BRACKET_REPORT_SYSROOT}/" at)
    if(at EQUAL 0)
      continue()
    endif()
  endif()
  list(APPEND resolved "${file}")
endforeach()
list(REMOVE_DUPLICATES resolved)
set(CPACK_BRACKET_REPORT_ENVIRONMENT_FILES "${resolved}")
set(CPACK_BRACKET_REPORT_ENVIRONMENT_NAME "${package_name}|${PROJECT_VERSION}|${debian_architecture}")
set(build_environment_record ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.buildinfo)
set(CPACK_BRACKET_REPORT_ENVIRONMENT_RECORD ${build_environment_record})
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/build_environment_write.cmake)
