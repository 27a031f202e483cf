# SPDX-License-Identifier: MIT
# The program's hardening, for the program alone (GoogleTest and the tests keep their own flags).
# Of hardening flags, Debian 12's dpkg-buildflags gives by default -fstack-protector-strong -Wformat
# -Werror=format-security (CXXFLAGS), -D_FORTIFY_SOURCE=2 (CPPFLAGS) and -Wl,-z,relro (LDFLAGS);
# hardening=+all adds -Wl,-z,now, and nothing else (PIE is its GCC's default, without a flag).
# This file adds those, with _FORTIFY_SOURCE at level 3 where the C library says level 3 is in
# effect, and beyond them -fstack-clash-protection, -fcf-protection (x86) or
# -mbranch-protection=standard (arm64), and -Wl,-z,noexecstack (ELF) or, for Windows,
# -Wl,--dynamicbase, -Wl,--high-entropy-va and -Wl,--nxcompat.
#
# Each flag stands for a family of flags (itself, its negation and its variants): where the
# builder's flags (CMAKE_CXX_FLAGS, CMAKE_EXE_LINKER_FLAGS and the build type's, which CMake fills
# from CXXFLAGS and LDFLAGS, never from CPPFLAGS) hold one of its family, the flag is left to the
# builder, so that a distribution's flags come once and its choice stands. Otherwise it is used
# only where this toolchain takes it, by a cached check that builds a probe with that flag alone
# (so that a linker refusing one, as i686's refuses --high-entropy-va, keeps the others), with the
# builder's flags and the build type's; where one probe with every flag builds, each flag's check
# is taken from it. BRACKET_REPORT_HARDENING=OFF adds none. Configuring says
# of each what was done. The cache keeps the flags used and refused, as
# BRACKET_REPORT_HARDENING_USED and BRACKET_REPORT_HARDENING_REFUSED; the families
# (`hardening_families`, with `hardening_flag_NAME`, `hardening_kind_NAME` and
# `hardening_pattern_NAME`) are left for the program_hardening_flags test
# (tests/hardening_flags.cmake).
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

# The probes are built as the program is: with the builder's flags and those of the build type.
string(TOUPPER "${CMAKE_BUILD_TYPE}" hardening_build_type)
set(CMAKE_TRY_COMPILE_CONFIGURATION "${CMAKE_BUILD_TYPE}")
separate_arguments(hardening_builder_compile_words NATIVE_COMMAND
                   "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${hardening_build_type}}")
separate_arguments(hardening_builder_link_words NATIVE_COMMAND
                   "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${hardening_build_type}}")

set(hardening_families "")
set(hardening_used "")
set(hardening_builder "")
set(hardening_refused "")
set(hardening_unoptimised "")

# Begins a hardening function's try of the family NAME of `flag`, of `kind` ("compile", "link" or
# "both"), whose words match `pattern`: records the family for program_hardening_flags, and ends
# the function where the builder's flags hold a word of the family (for a compile flag those of
# the compile line, for a link flag those of the link line too, where the compile flags also
# stand), which stands, or where hardening is off. A macro, so that its PARENT_SCOPE and return()
# are those of the function that calls it.
macro(bracket_report_hardening_family name flag kind pattern)
  set(hardening_families ${hardening_families} ${name} PARENT_SCOPE)
  set(hardening_flag_${name} ${flag} PARENT_SCOPE)
  set(hardening_kind_${name} ${kind} PARENT_SCOPE)
  set(hardening_pattern_${name} "${pattern}" PARENT_SCOPE)
  set(words ${hardening_builder_compile_words})
  if("${kind}" STREQUAL "link")
    list(APPEND words ${hardening_builder_link_words})
  endif()
  set(held "")
  foreach(word IN LISTS words)
    if(word MATCHES "${pattern}")
      list(APPEND held "${word}")
    endif()
  endforeach()
  if(held)
    list(REMOVE_DUPLICATES held)
    list(JOIN held " " words)
    message(STATUS "Hardening with ${flag} - left to the builder's ${words}")
    set(hardening_builder ${hardening_builder} ${held} PARENT_SCOPE)
    return()
  endif()
  if(NOT BRACKET_REPORT_HARDENING)
    return()
  endif()
endmacro()

# Adds `flag` (of `kind`) to the program if the builder's flags hold nothing of its family
# (`pattern`) and the probe builds with it and any further arguments, the flags it needs beside.
function(bracket_report_try_hardening kind flag pattern)
  string(MAKE_C_IDENTIFIER "${flag}" name)
  bracket_report_hardening_family(${name} ${flag} ${kind} "${pattern}")
  message(CHECK_START "Hardening with ${flag}")
  set(CMAKE_REQUIRED_QUIET ON)
  # A compiler that only warns of a flag it does not support for this target (as GCC for PA-RISC
  # and clang for WebAssembly do) refuses it here, by -Werror. It is given as a definition, which
  # reaches only the compile step: at the link the toolchain's own compile flags (such as
  # WebAssembly's -nostdinc++) would go unused, which clang warns of.
  set(CMAKE_REQUIRED_DEFINITIONS -Werror ${ARGN})
  if(kind MATCHES "compile|both")
    list(APPEND CMAKE_REQUIRED_DEFINITIONS ${flag})
  endif()
  if(kind MATCHES "link|both")
    set(CMAKE_REQUIRED_LINK_OPTIONS ${flag})
  endif()
  string(MAKE_C_IDENTIFIER "BRACKET_REPORT_HARDENING_${flag}${ARGN}" result)
  check_cxx_source_compiles("${hardening_probe}" ${result})
  if(${result})
    if(kind MATCHES "compile|both")
      target_compile_options(bracket_report_hardening INTERFACE ${flag})
    endif()
    if(kind MATCHES "link|both")
      target_link_options(bracket_report_hardening INTERFACE ${flag})
    endif()
    set(hardening_used ${hardening_used} ${flag} PARENT_SCOPE)
    message(CHECK_PASS "used")
  else()
    set(hardening_refused ${hardening_refused} ${flag} PARENT_SCOPE)
    message(CHECK_FAIL "refused by this toolchain")
  endif()
endfunction()

# _FORTIFY_SOURCE: the builder's -D or -U (also through -Wp,), or the compiler's own definition,
# stands; otherwise the highest level that the C library's headers say is in effect, which they
# say only for optimised code.
function(bracket_report_try_fortify)
  bracket_report_hardening_family(fortify -D_FORTIFY_SOURCE compile
                                  "^(-Wp,)?-[DU]_FORTIFY_SOURCE(=.*)?$")
  set(CMAKE_REQUIRED_QUIET ON)
  set(CMAKE_REQUIRED_DEFINITIONS -Werror)
  check_cxx_source_compiles("#ifndef _FORTIFY_SOURCE\n#error\n#endif\n${hardening_probe}"
                            BRACKET_REPORT_HARDENING_FORTIFY_PREDEFINED_${hardening_build_type})
  if(BRACKET_REPORT_HARDENING_FORTIFY_PREDEFINED_${hardening_build_type})
    message(STATUS "Hardening with -D_FORTIFY_SOURCE - left to the compiler, which defines "
                   "_FORTIFY_SOURCE itself")
    return()
  endif()
  check_cxx_source_compiles("#ifndef __OPTIMIZE__\n#error\n#endif\n${hardening_probe}"
                            BRACKET_REPORT_HARDENING_OPTIMISED_${hardening_build_type})
  if(NOT BRACKET_REPORT_HARDENING_OPTIMISED_${hardening_build_type})
    message(STATUS "Hardening with -D_FORTIFY_SOURCE - none, since this build is not optimised "
                   "and the C library checks only optimised code")
    set(hardening_unoptimised -D_FORTIFY_SOURCE PARENT_SCOPE)
    return()
  endif()
  # The macro by which the C library's headers say which level of checks is in effect.
  if(c_library STREQUAL "glibc")
    set(level_macro __USE_FORTIFY_LEVEL)
  elseif(c_library STREQUAL "msvcrt")
    set(level_macro __MINGW_FORTIFY_LEVEL)
  else()
    message(STATUS "Hardening with -D_FORTIFY_SOURCE - refused: ${c_library} has no checked "
                   "functions known here")
    set(hardening_refused ${hardening_refused} -D_FORTIFY_SOURCE PARENT_SCOPE)
    return()
  endif()
  foreach(level 3 2)
    message(CHECK_START "Hardening with -D_FORTIFY_SOURCE=${level}")
    set(CMAKE_REQUIRED_DEFINITIONS -Werror -D_FORTIFY_SOURCE=${level})
    check_cxx_source_compiles(
      "#include <cstdio>\n#if ${level_macro} != ${level}\n#error\n#endif\n${hardening_probe}"
      BRACKET_REPORT_HARDENING_FORTIFY_${level}_${hardening_build_type})
    if(BRACKET_REPORT_HARDENING_FORTIFY_${level}_${hardening_build_type})
      target_compile_definitions(bracket_report_hardening INTERFACE _FORTIFY_SOURCE=${level})
      set(hardening_used ${hardening_used} -D_FORTIFY_SOURCE=${level} PARENT_SCOPE)
      message(CHECK_PASS "used: ${level_macro} is ${level}")
      return()
    endif()
    message(CHECK_FAIL "not in effect: ${level_macro} is not ${level}")
  endforeach()
  set(hardening_refused ${hardening_refused} -D_FORTIFY_SOURCE PARENT_SCOPE)
endfunction()

# The tries, each KIND#FLAG#PATTERN, then #FLAG for each flag it needs beside, as
# bracket_report_try_hardening takes them.
set(hardening_tries "")
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # A canary in every function with an array or an address taken, and a stack that grows one page
  # at a time, so that a stack clash cannot jump past its guard page.
  list(APPEND hardening_tries
       "both#-fstack-protector-strong#^-f(no-)?stack-protector(-all|-strong|-explicit)?$"
       "compile#-fstack-clash-protection#^-f(no-)?stack-clash-protection$")
  # Control-flow protection: CET on x86, pointer authentication and BTI on arm64.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
    list(APPEND hardening_tries "compile#-fcf-protection#^-f(no-)?cf-protection(=.*)?$")
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    list(APPEND hardening_tries "compile#-mbranch-protection=standard#^-mbranch-protection=")
  endif()
  # Format strings that the compiler can check are checked, and one that is not a literal and has
  # no arguments is an error (which GCC checks only under -Wformat, which -Wall holds too).
  list(APPEND hardening_tries
       "compile#-Wformat#^-W(no-)?format(=[0-9])?$"
       "compile#-Werror=format-security#^-W(no-)?(error=)?format-security$#-Wformat")
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    # Relocations made read-only after start, every symbol bound at start, and a stack that cannot
    # run code.
    list(APPEND hardening_tries
         "link#-Wl,-z,relro#^-Wl,-z,(no)?relro$"
         "link#-Wl,-z,now#^-Wl,-z,(now|lazy)$"
         "link#-Wl,-z,noexecstack#^-Wl,-z,(no)?execstack$")
  elseif(WIN32)
    # Address-space randomisation, with addresses above 4 GiB (for a 64-bit program only), and
    # data that cannot run as code.
    list(APPEND hardening_tries
         "link#-Wl,--dynamicbase#^-Wl,--(disable-)?dynamicbase$"
         "link#-Wl,--high-entropy-va#^-Wl,--(disable-)?high-entropy-va$"
         "link#-Wl,--nxcompat#^-Wl,--(disable-)?nxcompat$")
  endif()
  # The flags are first tried all together, on one probe: where the toolchain takes them all, as
  # most do, each flag's own cached check is taken as passed rather than built again, which spares
  # a probe build for each flag in every configure. Where it refuses one, each is tried alone.
  if(BRACKET_REPORT_HARDENING)
    set(together_compile "")
    set(together_link "")
    set(together_results "")
    foreach(try IN LISTS hardening_tries)
      string(REPLACE "#" ";" try "${try}")
      list(POP_FRONT try kind flag)
      list(REMOVE_AT try 0)
      if(kind MATCHES "compile|both")
        list(APPEND together_compile ${flag} ${try})
      endif()
      if(kind MATCHES "link|both")
        list(APPEND together_link ${flag})
      endif()
      string(MAKE_C_IDENTIFIER "BRACKET_REPORT_HARDENING_${flag}${try}" result)
      list(APPEND together_results ${result})
    endforeach()
    list(REMOVE_DUPLICATES together_compile)
    set(CMAKE_REQUIRED_QUIET ON)
    set(CMAKE_REQUIRED_DEFINITIONS -Werror ${together_compile})
    set(CMAKE_REQUIRED_LINK_OPTIONS ${together_link})
    check_cxx_source_compiles("${hardening_probe}"
                              BRACKET_REPORT_HARDENING_TOGETHER_${hardening_build_type})
    if(BRACKET_REPORT_HARDENING_TOGETHER_${hardening_build_type})
      foreach(result IN LISTS together_results)
        set(${result} 1 CACHE INTERNAL "Test ${result}")
      endforeach()
    endif()
    unset(CMAKE_REQUIRED_QUIET)
    unset(CMAKE_REQUIRED_DEFINITIONS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
  endif()
  # _FORTIFY_SOURCE, which its own checks decide, comes after the format flags.
  foreach(try IN LISTS hardening_tries)
    string(REPLACE "#" ";" try "${try}")
    bracket_report_try_hardening(${try})
    list(GET try 1 flag)
    if(flag STREQUAL "-Werror=format-security")
      bracket_report_try_fortify()
    endif()
  endforeach()
endif()
unset(CMAKE_TRY_COMPILE_CONFIGURATION)
set(BRACKET_REPORT_HARDENING_USED "${hardening_used}" CACHE INTERNAL
    "the hardening flags that the project added to the program")
set(BRACKET_REPORT_HARDENING_REFUSED "${hardening_refused}" CACHE INTERNAL
    "the hardening flags that this toolchain refused")

# One line of what was done.
foreach(part used builder refused unoptimised)
  list(JOIN hardening_${part} " " hardening_words_${part})
  if(hardening_words_${part} STREQUAL "")
    set(hardening_words_${part} "nothing")
  endif()
endforeach()
# CMake passes CPPFLAGS to no compiler, which is why debhelper appends it to CXXFLAGS; what of it
# the builder's flags lack is named.
separate_arguments(hardening_cppflags_words NATIVE_COMMAND "$ENV{CPPFLAGS}")
list(REMOVE_ITEM hardening_cppflags_words ${hardening_builder_compile_words})
if(hardening_cppflags_words)
  list(JOIN hardening_cppflags_words " " hardening_cppflags_words)
  message(STATUS "CPPFLAGS is set, but CMake does not use it, and CMAKE_CXX_FLAGS lacks its "
                 "${hardening_cppflags_words}: add them to CXXFLAGS for the build to have them")
endif()
if(NOT BRACKET_REPORT_HARDENING)
  message(STATUS "bracket_report's own hardening is off (BRACKET_REPORT_HARDENING): it has the "
                 "builder's hardening flags alone: ${hardening_words_builder}")
else()
  string(CONCAT hardening_summary "bracket_report is hardened with: ${hardening_words_used}; "
                "left to the builder: ${hardening_words_builder}; this toolchain refused: "
                "${hardening_words_refused}")
  if(hardening_unoptimised)
    string(APPEND hardening_summary
           "; left out of this unoptimised build: ${hardening_words_unoptimised}")
  endif()
  message(STATUS "${hardening_summary}")
endif()
