# SPDX-License-Identifier: MIT
# Which C library the program is built against, by what its headers define: sets `c_library` to
# glibc, msvcrt, wasi-libc or "other". The tests pick the kept report by it, and packaging the
# components to name.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles("#include <cstdlib>\n#ifndef __GLIBC__\n#error\n#endif\nint main() {}"
                          BRACKET_REPORT_ON_GLIBC)
check_cxx_source_compiles(
  "#include <cstdlib>\n#if !defined(__MSVCRT__) || defined(_UCRT)\n#error\n#endif\nint main() {}"
  BRACKET_REPORT_ON_MSVCRT)
check_cxx_source_compiles("#include <cstdlib>\n#ifndef __wasi__\n#error\n#endif\nint main() {}"
                          BRACKET_REPORT_ON_WASI_LIBC)
unset(CMAKE_REQUIRED_QUIET)
if(BRACKET_REPORT_ON_GLIBC)
  set(c_library glibc)
elseif(BRACKET_REPORT_ON_MSVCRT)
  set(c_library msvcrt)
elseif(BRACKET_REPORT_ON_WASI_LIBC)
  set(c_library wasi-libc)
else()
  set(c_library other)
endif()
