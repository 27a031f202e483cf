# SPDX-License-Identifier: MIT
# Which C library the program is built against, by what its headers define: sets `c_library` to
# glibc, msvcrt, wasi-libc, newlib, picolibc or "other", and `kept_report` to the report kept for
# it. Packaging picks the components to name by it.
include(CheckCXXSourceCompiles)
# Each C library: its name|the condition under which <cstdlib> is not its|what says it is. They
# are asked in turn, up to the first that answers. picolibc, which grew from newlib, defines
# __NEWLIB__ as well, so it is asked first. Debian's mingw-w64 builds for the Microsoft C runtime
# (msvcrt.dll), for x86-64 and i686 alike; one built for the Universal C Runtime defines _UCRT, and
# no report is kept for that.
set(c_library other)
set(c_library_sign "none of __GLIBC__, __MSVCRT__, __wasi__, __PICOLIBC__ and __NEWLIB__")
set(CMAKE_REQUIRED_QUIET ON)
foreach(candidate IN ITEMS
        "glibc|!defined(__GLIBC__)|__GLIBC__"
        "msvcrt|!(defined(__MSVCRT__) && !defined(_UCRT))|__MSVCRT__ and no _UCRT"
        "wasi-libc|!defined(__wasi__)|__wasi__"
        "picolibc|!defined(__PICOLIBC__)|__PICOLIBC__"
        "newlib|!defined(__NEWLIB__)|__NEWLIB__ and no __PICOLIBC__")
  string(REPLACE "|" ";" fields "${candidate}")
  list(GET fields 0 name)
  list(GET fields 1 not_it)
  list(GET fields 2 sign)
  string(MAKE_C_IDENTIFIER "BRACKET_REPORT_ON_${name}" result)
  check_cxx_source_compiles("#include <cstdlib>\n#if ${not_it}\n#error\n#endif\nint main() {}"
                            ${result})
  if(${result})
    set(c_library ${name})
    set(c_library_sign "${sign}")
    break()
  endif()
endforeach()
unset(CMAKE_REQUIRED_QUIET)
message(STATUS "The C library is ${c_library}: <cstdlib> defines ${c_library_sign}")

# The report kept for the C library whose rand the program draws from, if one is kept: the tests
# compare the program's with it, and a package's README.txt gives its size.
if(c_library STREQUAL "glibc")
  set(kept_report ${PROJECT_SOURCE_DIR}/tests/data/glibc_report.txt)
elseif(c_library STREQUAL "msvcrt")
  set(kept_report ${PROJECT_SOURCE_DIR}/tests/data/msvcrt_report.txt)
elseif(c_library STREQUAL "wasi-libc")
  # wasi-libc takes its rand from musl.
  set(kept_report ${PROJECT_SOURCE_DIR}/tests/data/musl_report.txt)
elseif(c_library MATCHES "^(newlib|picolibc)$")
  # picolibc's rand is newlib's.
  set(kept_report ${PROJECT_SOURCE_DIR}/tests/data/newlib_report.txt)
else()
  set(kept_report "")
endif()
