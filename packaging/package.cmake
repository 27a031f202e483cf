# The Debian package and the tarball, made by CPack from an installed build.

set(package_name bracket-report)  # Debian's names allow no underscore; the program keeps its own
set(package_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package_name})

# The newest changelog entry must be the version being packaged.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^${package_name} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR
    "packaging/changelog starts with \"${changelog_head}\"; its newest entry must be for "
    "${package_name} ${PROJECT_VERSION}, the version in project().")
endif()

add_gzipped_copy(${CMAKE_CURRENT_LIST_DIR}/changelog package_changelog)
add_custom_target(package_documents ALL DEPENDS ${package_changelog})
install(FILES ${package_changelog} packaging/copyright DESTINATION ${package_doc_dir})
if(BRACKET_REPORT_STATIC)
  install(FILES packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME ${package_name})
endif()

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_CONTACT
    "bracket_report maintainers <maintainers@users.noreply.c-seed-c5a70eed.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pseudo-random bracket strings, sorted by balance")
# Debian shows the long description as it stands, so its lines are kept within 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "bracket_report makes pseudo-random strings of 100 brackets from the three\n"
       "pairs (), {} and [], each well nested, and prints every one with an index\n"
       "and a verdict: O when it is balanced, X when brackets are left open at its\n"
       "end. It stops once it has accepted five strings of each verdict.\n"
       "It reads no arguments or input, and since its generator is never seeded,\n"
       "every run on one platform prints the same report.")
set(CPACK_PACKAGE_FILE_NAME
    ${package_name}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # name_version_arch.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A static program needs nothing at run time; a dynamic one gets what dpkg-shlibdeps finds.
if(BRACKET_REPORT_STATIC)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
