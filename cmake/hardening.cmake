# SPDX-License-Identifier: MIT
# The distribution's hardening for the program alone (GoogleTest and the tests keep their own
# flags): the flags that Debian's dpkg-buildflags gives with hardening=+all. Each is used only
# where this compiler and linker take it, by a cached check that links a probe with that flag
# alone (so that a linker refusing one, as i686's refuses --high-entropy-va, keeps the others),
# and configuring says of each whether it was used. The flags used and refused are kept in the
# cache, as BRACKET_REPORT_HARDENING_USED and BRACKET_REPORT_HARDENING_REFUSED, for the checks of
# the built program to read.
include(CheckCXXSourceCompiles)

add_library(bracket_report_hardening INTERFACE)

# A probe with a local array and calls that a fortified C library checks, so that each flag is
# tried on the code it changes, compiled and linked.
set(hardening_probe [[
#include <cstdio>
#include <cstring>
int main(int argc, char**) {
    char text[64];
    std::snprintf(text, sizeof text, "%d", argc);
    char copy[64];
    std::memcpy(copy, text, sizeof copy);
    return std::puts(copy) < 0;
}
]])

set(hardening_used "")
set(hardening_refused "")
set(hardening_used_flags "")
set(hardening_refused_flags "")

# Tries `flag` (a compile flag, a link flag, or both: `kind` is "compile", "link" or "both") and,
# if the probe builds with it, adds it to the program.
function(bracket_report_try_hardening kind flag)
  set(flags ${flag})
  string(MAKE_C_IDENTIFIER "BRACKET_REPORT_HARDENING_${flag}" result)
  message(CHECK_START "Hardening with ${flag}")
  set(CMAKE_REQUIRED_QUIET ON)
  # A compiler that only warns of a flag it does not support for this target (as GCC for PA-RISC
  # does) refuses it here, by -Werror.
  set(CMAKE_REQUIRED_FLAGS "-Werror")
  if(kind MATCHES "compile|both")
    string(REPLACE ";" " " compile_flags "${flags}")
    string(APPEND CMAKE_REQUIRED_FLAGS " ${compile_flags}")
  endif()
  if(kind MATCHES "link|both")
    set(CMAKE_REQUIRED_LINK_OPTIONS ${flags})
  endif()
  check_cxx_source_compiles("${hardening_probe}" ${result})
  list(JOIN flags " " words)
  if(${result})
    if(kind MATCHES "compile|both")
      target_compile_options(bracket_report_hardening INTERFACE ${flags})
    endif()
    if(kind MATCHES "link|both")
      target_link_options(bracket_report_hardening INTERFACE ${flags})
    endif()
    set(hardening_used "${hardening_used} ${words}" PARENT_SCOPE)
    set(hardening_used_flags ${hardening_used_flags} ${flag} PARENT_SCOPE)
    message(CHECK_PASS "used")
  else()
    set(hardening_refused "${hardening_refused} ${words}" PARENT_SCOPE)
    set(hardening_refused_flags ${hardening_refused_flags} ${flag} PARENT_SCOPE)
    message(CHECK_FAIL "refused by this toolchain")
  endif()
endfunction()

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # A canary in every function with an array or an address taken, and a stack that grows one page
  # at a time, so that a stack clash cannot jump past its guard page.
  bracket_report_try_hardening(both -fstack-protector-strong)
  bracket_report_try_hardening(compile -fstack-clash-protection)
  # Control-flow protection: CET on x86, pointer authentication and BTI on arm64.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
    bracket_report_try_hardening(compile -fcf-protection)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    bracket_report_try_hardening(compile -mbranch-protection=standard)
  endif()
  # The C library's checked string and output functions need optimisation, so a debug build goes
  # without them.
  message(CHECK_START "Hardening with -D_FORTIFY_SOURCE=2")
  set(CMAKE_REQUIRED_QUIET ON)
  set(CMAKE_REQUIRED_FLAGS "-Werror -O2 -D_FORTIFY_SOURCE=2")
  check_cxx_source_compiles("${hardening_probe}" BRACKET_REPORT_HARDENING_FORTIFY_SOURCE)
  unset(CMAKE_REQUIRED_FLAGS)
  if(BRACKET_REPORT_HARDENING_FORTIFY_SOURCE)
    target_compile_definitions(bracket_report_hardening INTERFACE
      $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    string(APPEND hardening_used " -D_FORTIFY_SOURCE=2 (when optimised)")
    list(APPEND hardening_used_flags -D_FORTIFY_SOURCE=2)
    message(CHECK_PASS "used when optimised")
  else()
    string(APPEND hardening_refused " -D_FORTIFY_SOURCE=2")
    list(APPEND hardening_refused_flags -D_FORTIFY_SOURCE=2)
    message(CHECK_FAIL "refused by this toolchain")
  endif()
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    # Relocations made read-only after start, every symbol bound at start, and a stack that cannot
    # run code.
    bracket_report_try_hardening(link -Wl,-z,relro)
    bracket_report_try_hardening(link -Wl,-z,now)
    bracket_report_try_hardening(link -Wl,-z,noexecstack)
  elseif(WIN32)
    # Address-space randomisation, with addresses above 4 GiB (for a 64-bit program only), and
    # data that cannot run as code.
    bracket_report_try_hardening(link -Wl,--dynamicbase)
    bracket_report_try_hardening(link -Wl,--high-entropy-va)
    bracket_report_try_hardening(link -Wl,--nxcompat)
  endif()
endif()
set(BRACKET_REPORT_HARDENING_USED "${hardening_used_flags}" CACHE INTERNAL
    "the hardening flags that this toolchain took")
set(BRACKET_REPORT_HARDENING_REFUSED "${hardening_refused_flags}" CACHE INTERNAL
    "the hardening flags that this toolchain refused")

if(hardening_used STREQUAL "")
  set(hardening_used " nothing")
endif()
if(hardening_refused STREQUAL "")
  set(hardening_refused " nothing")
endif()
message(STATUS "bracket_report is hardened with:${hardening_used}; this toolchain refused:"
               "${hardening_refused}")
