# SPDX-License-Identifier: MIT
# The record of the build's environment, beside the packages: NAME.buildinfo (NAME the packages'
# own, as packaging/package.cmake gives it), in the fields of Debian's .buildinfo files
# (deb-buildinfo(5)) that fit a build made outside dpkg-buildpackage. Its Installed-Build-Depends
# names, with their versions, the Debian packages that own what made the bytes (the compilers
# and the programs they run, the linker and binutils, the libraries and headers the program is
# built from, CMake, Ninja and the tools that make the packages), and every package those depend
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
foreach(tool dpkg-deb tar gzip rpmbuild)
  find_program(environment_tool_${tool} ${tool})
  if(environment_tool_${tool})
    list(APPEND environment_files "${environment_tool_${tool}}")
  endif()
endforeach()
set(resolved "")
foreach(file IN LISTS environment_files)
  file(REAL_PATH "${file}" file)
  list(APPEND resolved "${file}")
endforeach()
list(REMOVE_DUPLICATES resolved)
set(CPACK_BRACKET_REPORT_ENVIRONMENT_FILES "${resolved}")
set(CPACK_BRACKET_REPORT_ENVIRONMENT_NAME "${package_name}|${PROJECT_VERSION}|${debian_architecture}")
set(build_environment_record ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.buildinfo)
set(CPACK_BRACKET_REPORT_ENVIRONMENT_RECORD ${build_environment_record})
list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/build_environment_write.cmake)
