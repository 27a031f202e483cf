# SPDX-License-Identifier: MIT
# The source tarball that distributions build from, bracket-report-<version>.tar.gz in the build
# folder: what git tracks at the checked-out commit, under one folder, made by git archive with
# the modes of a umask of 022, so that every clone of one commit makes the same bytes. It is made
# with the packages (by packaging/make_source_tarball.cmake, which CPack runs once it has made the
# binary tarball), or alone by `cmake --build BUILD --target source_tarball`; a build makes none
# otherwise, so a build with nothing changed does nothing. It needs a git checkout of the source;
# built from an unpacked tarball, configuring says so and none is made. Sets `source_tarball` to
# its path, or to nothing. Reads `source_checkout`, which packaging/source_date.cmake sets. The
# tarball records its commit's time in packaging/source_date_epoch, for a build of it to date its
# packages by.
#
# The packagers' recipes (packaging/debian-recipe/, packaging/rpm-recipe/) hold the version, the
# summary, the description and the copyright file of project(), packaging/changelog,
# packaging/description.cmake and packaging/copyright: their files that do are written here into
# recipes/ in the build folder, from a template FILE.in or whole, and the tarball holds them in the
# recipes' folders in place of the templates (which .gitattributes leaves out). Each release of
# packaging/changelog is one entry of each recipe's changelog, as its first packaging (revision
# 1), of the same date.
set(source_tarball_name ${package_name}-${PROJECT_VERSION})
set(source_tarball "")
if(source_checkout)
  set(recipes ${PROJECT_BINARY_DIR}/recipes)
  set(debian_recipe ${recipes}/packaging/debian-recipe/debian)
  file(REMOVE_RECURSE ${recipes})
  set(upstream_changelog ${CMAKE_CURRENT_LIST_DIR}/changelog)
  file(STRINGS ${upstream_changelog} changelog_lines REGEX "^(${package_name} | -- )")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${upstream_changelog})
  set(debian_changelog "")
  set(recipe_rpm_changelog "")
  set(releases 0)
  foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^${package_name} \\(([^)]+)\\) ")
      set(release ${CMAKE_MATCH_1})
    elseif(line MATCHES "^ -- (.+)  (([A-Z][a-z][a-z]), 0?([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) .*)$")
      set(item "Packaged from the upstream source tarball, ${package_name}-${release}.tar.gz.")
      string(APPEND debian_changelog "${package_name} (${release}-1) unstable; urgency=medium\n\n"
                                     "  * ${item}\n\n -- ${CMAKE_MATCH_1}  ${CMAKE_MATCH_2}\n\n")
      string(APPEND recipe_rpm_changelog "* ${CMAKE_MATCH_3} ${CMAKE_MATCH_5} ${CMAKE_MATCH_4} "
                                         "${CMAKE_MATCH_6} ${CMAKE_MATCH_1} - ${release}-1\n"
                                         "- ${item}\n\n")
      math(EXPR releases "${releases} + 1")
    endif()
  endforeach()
  string(REGEX REPLACE "\n\n$" "\n" debian_changelog "${debian_changelog}")
  string(REGEX REPLACE "\n\n$" "" recipe_rpm_changelog "${recipe_rpm_changelog}")
  file(WRITE ${debian_recipe}/changelog "${debian_changelog}")
  if(releases EQUAL 1)
    # lintian asks a package's first entry to close a bug; it holds for the first release alone.
    file(WRITE ${debian_recipe}/${package_name}.lintian-overrides
         "# The package is made outside Debian's archive, where no bug announces the intent to "
         "package it;\n# a maintainer's first upload to Debian closes that bug (an ITP) in its "
         "changelog entry instead.\ninitial-upload-closes-no-bugs\n")
  endif()
  # A distribution links the program dynamically, so the recipe's copyright file is the build's
  # for such a program: the program's own, which holds no other project's code.
  block(SCOPE_FOR VARIABLES)
    set(third_party_copyright_header "")
    set(third_party_copyright "")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${debian_recipe}/copyright @ONLY)
  endblock()
  # Debian's control file indents each line of the description by a space.
  string(REPLACE "\n" "\n " recipe_debian_description " ${CPACK_PACKAGE_DESCRIPTION}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian-recipe/debian/control.in
                 ${debian_recipe}/control @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/rpm-recipe/${package_name}.spec.in
                 ${recipes}/packaging/rpm-recipe/${package_name}.spec @ONLY)

  set(CPACK_BRACKET_REPORT_GIT ${BRACKET_REPORT_GIT})
  set(CPACK_BRACKET_REPORT_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  set(CPACK_BRACKET_REPORT_SOURCE_PREFIX ${source_tarball_name}/)
  set(CPACK_BRACKET_REPORT_RECIPES ${recipes})
endif()
# A cross build writes the recipes too, for its SBOM's hash of the native build's tarball (which
# packaging/sbom.cmake makes a copy of), but makes no tarball of its own.
if(source_checkout AND NOT CMAKE_CROSSCOMPILING)
  set(source_tarball ${PROJECT_BINARY_DIR}/${source_tarball_name}.tar.gz)
  set(CPACK_BRACKET_REPORT_SOURCE_TARBALL ${source_tarball})
  list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/make_source_tarball.cmake)
  add_custom_target(source_tarball
    COMMAND ${CMAKE_COMMAND} -DCPACK_BRACKET_REPORT_GIT=${BRACKET_REPORT_GIT}
            -DCPACK_BRACKET_REPORT_SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DCPACK_BRACKET_REPORT_SOURCE_TARBALL=${source_tarball}
            -DCPACK_BRACKET_REPORT_SOURCE_PREFIX=${source_tarball_name}/
            -DCPACK_BRACKET_REPORT_RECIPES=${recipes}
            -P ${CMAKE_CURRENT_LIST_DIR}/make_source_tarball.cmake
    VERBATIM)
  message(STATUS "Source tarball: ${source_tarball_name}.tar.gz, of what git tracks at HEAD, made "
                 "with the packages")
elseif(source_checkout)
  message(STATUS "Source tarball: none, since a cross build leaves it to the native one")
elseif(NOT BRACKET_REPORT_GIT)
  message(STATUS "Source tarball: none, since git is not installed (on Debian: apt-get install git)")
else()
  message(STATUS "Source tarball: none, since ${PROJECT_SOURCE_DIR} is not a git checkout")
endif()
