# SPDX-License-Identifier: MIT
# The platform's kind (linux, windows, wasi or baremetal), in `platform_kind`, which the whole
# build reads. A platform's configure preset hands the build its row, cmake/platforms/NAME.json,
# as BRACKET_REPORT_PLATFORM_FILE, and the kind is the one the row states. A native build, or one
# with a builder's own toolchain file, has no row: there it is worked out here, from the system
# CMake builds for. Included from CMakeLists.txt once project() has read the toolchain.
set(BRACKET_REPORT_PLATFORM_FILE "" CACHE FILEPATH
    "The platform's row, cmake/platforms/NAME.json, which its presets name (none: native)")
set(platform_kinds linux windows wasi baremetal)
if(BRACKET_REPORT_PLATFORM_FILE)
  file(READ "${BRACKET_REPORT_PLATFORM_FILE}" platform_row)
  string(JSON platform_kind ERROR_VARIABLE missing GET "${platform_row}" vendor bracket_report kind)
  if(missing OR NOT platform_kind IN_LIST platform_kinds)
    list(JOIN platform_kinds ", " kind_words)
    message(FATAL_ERROR "${BRACKET_REPORT_PLATFORM_FILE} states no kind of platform that the "
                        "build knows in its vendor entry (vendor.bracket_report.kind, one of "
                        "${kind_words}), but \"${platform_kind}\"")
  endif()
  set(platform_kind_from "its row, ${BRACKET_REPORT_PLATFORM_FILE}")
elseif(WIN32)
  set(platform_kind windows)
elseif(WASI)
  set(platform_kind wasi)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Generic")
  set(platform_kind baremetal)
else()
  set(platform_kind linux)
endif()
if(NOT BRACKET_REPORT_PLATFORM_FILE)
  set(platform_kind_from "the system it is built for, ${CMAKE_SYSTEM_NAME}, since no row names it")
endif()
message(STATUS "Platform kind: ${platform_kind}, from ${platform_kind_from}")
