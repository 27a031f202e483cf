# SPDX-License-Identifier: MIT
# The manual_date test: fails unless the date on the manual page's .TH line is that of the newest
# changelog entry, as dpkg-parsechangelog reads it and date(1) writes it; where
# dpkg-parsechangelog is missing, man/CMakeLists.txt registers a skip in its place:
#   cmake -Dmanual_page=PAGE -Dchangelog=FILE -Dparser=DPKG_PARSECHANGELOG -P check_date.cmake
cmake_minimum_required(VERSION 3.25)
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
