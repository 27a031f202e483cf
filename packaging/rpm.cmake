# SPDX-License-Identifier: MIT
# The RPM's settings, read by packaging/package.cmake: the same files as the Debian package but
# its lintian override, under the names RPM-based distributions use.
# The RPM is made for the build machine only, so its architecture is the machine's; its name,
# name-version-release.arch.rpm, is given outright so that the package tests know it.
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_HOST_SYSTEM_PROCESSOR})
set(CPACK_RPM_FILE_NAME
    ${package_name}-${PROJECT_VERSION}-${CPACK_RPM_PACKAGE_RELEASE}.${CPACK_RPM_PACKAGE_ARCHITECTURE}.rpm)
# RPM-based distributions have dropped the Group tag; CPack writes one whatever is set, so it
# says what a distribution that still reads it would file the program under.
set(CPACK_RPM_PACKAGE_GROUP "Applications/Text")
# The summary that every package gives (packaging/description.cmake), which starts with a capital
# letter, as rpmlint asks.
set(CPACK_RPM_PACKAGE_SUMMARY "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_VENDOR "bracket_report authors")
# A static program needs nothing at run time, though rpm would take a static PIE for a program
# that needs the dynamic loader; a dynamic one gets what rpm finds.
if(program_link STREQUAL "dynamic")
  set(CPACK_RPM_PACKAGE_AUTOREQ YES)
else()
  set(CPACK_RPM_PACKAGE_AUTOREQ NO)
endif()
# The folders the system owns are not the package's.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1
                                                  /usr/share/doc)
# The same bytes from any clone: no build host, the build time and every file's time from
# SOURCE_DATE_EPOCH, and no build-id links or debug package.
string(CONCAT CPACK_RPM_SPEC_MORE_DEFINE
       "%define packager ${CPACK_PACKAGE_CONTACT}\n"
       "%define _buildhost reproducible\n"
       "%define use_source_date_epoch_as_buildtime 1\n"
       "%define clamp_mtime_to_source_date_epoch 1\n"
       "%define _build_id_links none\n"
       "%define debug_package %{nil}")

# The changelog, from the Debian one: its newest entry's date, author, version and items.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog debian_changelog)
set(rpm_changelog "")
foreach(line IN LISTS debian_changelog)
  if(line MATCHES "^ -- (.+)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    set(author "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" day)
    set(month "${CMAKE_MATCH_3}")
    set(year "${CMAKE_MATCH_4}")
    break()
  elseif(line MATCHES "^  \\* (.*)")
    string(APPEND rpm_changelog "\n- ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    (.*)")
    string(APPEND rpm_changelog " ${CMAKE_MATCH_1}")
  endif()
endforeach()
# RPM names the day of the week too; it is taken from the date itself.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC date -d "${day} ${month} ${year}" +%a
                OUTPUT_VARIABLE weekday OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${PROJECT_BINARY_DIR}/rpm_changelog
     "* ${weekday} ${month} ${day} ${year} ${author} - ${PROJECT_VERSION}-1${rpm_changelog}\n")
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm_changelog)
