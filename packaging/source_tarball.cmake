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
set(source_tarball_name ${package_name}-${PROJECT_VERSION})
set(source_tarball "")
if(source_checkout)
  set(source_tarball ${PROJECT_BINARY_DIR}/${source_tarball_name}.tar.gz)
  set(CPACK_BRACKET_REPORT_GIT ${BRACKET_REPORT_GIT})
  set(CPACK_BRACKET_REPORT_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  set(CPACK_BRACKET_REPORT_SOURCE_TARBALL ${source_tarball})
  set(CPACK_BRACKET_REPORT_SOURCE_PREFIX ${source_tarball_name}/)
  list(APPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/make_source_tarball.cmake)
  add_custom_target(source_tarball
    COMMAND ${CMAKE_COMMAND} -DCPACK_BRACKET_REPORT_GIT=${BRACKET_REPORT_GIT}
            -DCPACK_BRACKET_REPORT_SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DCPACK_BRACKET_REPORT_SOURCE_TARBALL=${source_tarball}
            -DCPACK_BRACKET_REPORT_SOURCE_PREFIX=${source_tarball_name}/
            -P ${CMAKE_CURRENT_LIST_DIR}/make_source_tarball.cmake
    VERBATIM)
  message(STATUS "Source tarball: ${source_tarball_name}.tar.gz, of what git tracks at HEAD, made "
                 "with the packages")
elseif(NOT BRACKET_REPORT_GIT)
  message(STATUS "Source tarball: none, since git is not installed (on Debian: apt-get install git)")
else()
  message(STATUS "Source tarball: none, since ${PROJECT_SOURCE_DIR} is not a git checkout")
endif()
