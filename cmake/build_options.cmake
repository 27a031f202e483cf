# SPDX-License-Identifier: MIT
# What the program, the tests and the benchmark are built with, on an interface target that each
# of them links, so that GoogleTest keeps its own flags and a user's CXXFLAGS are kept.
add_library(bracket_report_build_options INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(bracket_report_build_options INTERFACE
    -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
endif()
if(BRACKET_REPORT_ASSERTIONS)
  # libstdc++ checks every index and every access to an empty container; so does libc++ (the
  # WebAssembly target's), with the switch that its release 16 names, where <version> says it is
  # the C++ library.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles(
    "#include <version>\n#ifndef _LIBCPP_VERSION\n#error\n#endif\nint main() {}"
    BRACKET_REPORT_ON_LIBCXX)
  unset(CMAKE_REQUIRED_QUIET)
  set(assertions _GLIBCXX_ASSERTIONS)
  if(BRACKET_REPORT_ON_LIBCXX)
    list(APPEND assertions _LIBCPP_ENABLE_ASSERTIONS=1)
  endif()
  message(STATUS "The standard library's assertions: ${assertions}")
  target_compile_definitions(bracket_report_build_options INTERFACE ${assertions})
endif()
if(BRACKET_REPORT_SANITIZE)
  set(sanitizer_flags -fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  target_compile_options(bracket_report_build_options INTERFACE ${sanitizer_flags})
  target_link_options(bracket_report_build_options INTERFACE ${sanitizer_flags})
endif()

# The lint preset names clang-tidy; without it the build would fail late, on the first source.
if(CMAKE_CXX_CLANG_TIDY)
  list(GET CMAKE_CXX_CLANG_TIDY 0 clang_tidy_command)
  bracket_report_find_tool(BRACKET_REPORT_CLANG_TIDY ${clang_tidy_command} clang-tidy)
  list(REMOVE_AT CMAKE_CXX_CLANG_TIDY 0)
  list(PREPEND CMAKE_CXX_CLANG_TIDY ${BRACKET_REPORT_CLANG_TIDY})
endif()
