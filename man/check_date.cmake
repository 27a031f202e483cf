# SPDX-License-Identifier: MIT
# The manual_date test: fails unless the date on the manual page's .TH line is that of the newest
# changelog entry, as dpkg-parsechangelog reads it and date(1) writes it; where
# dpkg-parsechangelog is missing it says "manual date check skipped: ..." (which the test takes
# for a skip), or fails where BRACKET_REPORT_NO_SKIP is set, as CI sets it:
#   cmake -Dmanual_page=PAGE -Dchangelog=FILE -Dparser=DPKG_PARSECHANGELOG -P check_date.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${parser}")
  set(why "dpkg-parsechangelog was not found (on Debian: apt-get install dpkg-dev)")
  if(DEFINED ENV{BRACKET_REPORT_NO_SKIP})
    message(FATAL_ERROR "${why}, and BRACKET_REPORT_NO_SKIP is set, so the check fails")
  endif()
  message(FATAL_ERROR "manual date check skipped: ${why}")
endif()
execute_process(COMMAND ${parser} -l ${changelog} -S Date
                OUTPUT_VARIABLE changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d "${changelog_date}" +%Y-%m-%d
                OUTPUT_VARIABLE expected OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${manual_page} title REGEX "^\\.TH ")
if(NOT title MATCHES "^\\.TH [^ ]+ [^ ]+ ([^ ]+) ")
  message(FATAL_ERROR "${manual_page} has no .TH line with a date: \"${title}\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL expected)
  message(FATAL_ERROR "${manual_page} is dated ${CMAKE_MATCH_1}, but the newest changelog entry "
                      "is of ${expected} (${changelog_date})")
endif()
message("${manual_page} is dated ${expected}, as the newest changelog entry is")
