# SPDX-License-Identifier: MIT
# Which C library the program is built against, by what its headers define: sets `c_library` to
# glibc, msvcrt, wasi-libc, newlib, picolibc or "other". The tests pick the kept report by it, and packaging the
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
# picolibc, which grew from newlib, defines __NEWLIB__ as well, so it is asked for first.
check_cxx_source_compiles("#include <cstdlib>\n#ifndef __PICOLIBC__\n#error\n#endif\nint main() {}"
                          BRACKET_REPORT_ON_PICOLIBC)
check_cxx_source_compiles("#include <cstdlib>\n#ifndef __NEWLIB__\n#error\n#endif\nint main() {}"
                          BRACKET_REPORT_ON_NEWLIB)
unset(CMAKE_REQUIRED_QUIET)
if(BRACKET_REPORT_ON_GLIBC)
  set(c_library glibc)
  set(c_library_sign "__GLIBC__")
elseif(BRACKET_REPORT_ON_MSVCRT)
  # Debian's mingw-w64 builds for the Microsoft C runtime (msvcrt.dll), for x86-64 and i686 alike;
  # one built for the Universal C Runtime defines _UCRT, and no report is kept for that.
  set(c_library msvcrt)
  set(c_library_sign "__MSVCRT__ and no _UCRT")
elseif(BRACKET_REPORT_ON_WASI_LIBC)
  set(c_library wasi-libc)
  set(c_library_sign "__wasi__")
elseif(BRACKET_REPORT_ON_PICOLIBC)
  set(c_library picolibc)
  set(c_library_sign "__PICOLIBC__")
elseif(BRACKET_REPORT_ON_NEWLIB)
  set(c_library newlib)
  set(c_library_sign "__NEWLIB__ and no __PICOLIBC__")
else()
  set(c_library other)
  set(c_library_sign "none of __GLIBC__, __MSVCRT__, __wasi__, __PICOLIBC__ and __NEWLIB__")
endif()
message(STATUS "The C library is ${c_library}: <cstdlib> defines ${c_library_sign}")
