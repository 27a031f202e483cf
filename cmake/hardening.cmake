# SPDX-License-Identifier: MIT
# The distribution's hardening for the program alone (GoogleTest and the tests keep their own
# flags): the flags that Debian's dpkg-buildflags gives with hardening=+all. Each is used only
# where this compiler and linker take it, by a cached check that links a probe, and configuring
# says which were used.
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

# Tries `flags` (compile flags, link flags, or both: `kind` is "compile", "link" or "both") and,
# if the probe builds with them, adds them to the program.
function(bracket_report_try_hardening kind)
  set(flags ${ARGN})
  string(MAKE_C_IDENTIFIER "BRACKET_REPORT_HARDENING_${flags}" result)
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
  else()
    set(hardening_refused "${hardening_refused} ${words}" PARENT_SCOPE)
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
  set(CMAKE_REQUIRED_QUIET ON)
  set(CMAKE_REQUIRED_FLAGS "-Werror -O2 -D_FORTIFY_SOURCE=2")
  check_cxx_source_compiles("${hardening_probe}" BRACKET_REPORT_HARDENING_FORTIFY_SOURCE)
  unset(CMAKE_REQUIRED_FLAGS)
  if(BRACKET_REPORT_HARDENING_FORTIFY_SOURCE)
    target_compile_definitions(bracket_report_hardening INTERFACE
      $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    string(APPEND hardening_used " -D_FORTIFY_SOURCE=2 (when optimised)")
  else()
    string(APPEND hardening_refused " -D_FORTIFY_SOURCE=2")
  endif()
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    # Relocations made read-only after start, every symbol bound at start, and a stack that cannot
    # run code.
    bracket_report_try_hardening(link -Wl,-z,relro -Wl,-z,now)
    bracket_report_try_hardening(link -Wl,-z,noexecstack)
  elseif(WIN32)
    # Address-space randomisation, with addresses above 4 GiB, and data that cannot run as code.
    bracket_report_try_hardening(link -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
  endif()
endif()

if(hardening_used STREQUAL "")
  set(hardening_used " nothing")
endif()
if(hardening_refused STREQUAL "")
  set(hardening_refused " nothing")
endif()
message(STATUS "bracket_report is hardened with:${hardening_used}; this toolchain refused:"
               "${hardening_refused}")
