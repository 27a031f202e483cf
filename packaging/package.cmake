# SPDX-License-Identifier: MIT
# The packages, made by CPack from an installed build: on Windows a zip, for WebAssembly and bare
# metal a tarball, elsewhere a Debian package and a tarball.

set(package_name bracket-report)  # Debian's names allow no underscore; the program keeps its own
set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_CONTACT "bracket_report authors <bracket-report@example.org>")
# The summary and the description of every package, from packaging/description.cmake; Debian
# shows the long description as it stands, so its lines are kept within 80 columns.
include(${CMAKE_CURRENT_LIST_DIR}/texts.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${description_summary}")
texts_wrapped(CPACK_PACKAGE_DESCRIPTION "${description_text}" 76 "" "")
string(REGEX REPLACE "\n$" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME
    ${package_name}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_STRIP_FILES ON)
# Every package's folders get mode 0755 whatever the builder's umask, which the folders that
# packaging makes would otherwise keep; install() gives the files their modes. Once made, each
# package is put in an order and modes that the builder's file system and umask do not choose.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_order.cmake)
# The date every package's files get, which CPack, the tools it runs and the scripts it runs read:
# packaging/per_generator.cmake, which CPack reads before it installs anything, puts it in CPack's
# environment.
include(${CMAKE_CURRENT_LIST_DIR}/source_date.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/per_generator.cmake)
# The tools that script needs (ar, tar, gzip) are found when packages are made, not at configure.
set(CPACK_BRACKET_REPORT_CMAKE ${CMAKE_COMMAND})

# The checksums file beside the packages, written last once each package is made, of the files
# FILES in the build folder (packaging/checksums.cmake).
function(write_checksums)
  list(TRANSFORM ARGN PREPEND ${PROJECT_BINARY_DIR}/)
  set(CPACK_BRACKET_REPORT_RELEASE_FILES ${ARGN} PARENT_SCOPE)
  set(checksums ${PROJECT_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}-SHA256SUMS)
  set(CPACK_BRACKET_REPORT_CHECKSUMS ${checksums} PARENT_SCOPE)
  set(release_checksums ${checksums} PARENT_SCOPE)
  set(CPACK_POST_BUILD_SCRIPTS ${CPACK_POST_BUILD_SCRIPTS}
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/checksums.cmake PARENT_SCOPE)
endfunction()

# Adds to the list VARIABLE of packages the records written beside them: each one's SBOM
# (packaging/sbom.cmake) and the build's environment (packaging/build_environment.cmake), so that
# the checksums name them too. Their scripts run before the checksums'.
function(release_records variable)
  set(files ${${variable}})
  foreach(package IN LISTS ${variable})
    list(APPEND files ${package}.cdx.json)
  endforeach()
  cmake_path(GET build_environment_record FILENAME record)
  list(APPEND files ${record})
  set(${variable} ${files} PARENT_SCOPE)
endfunction()

# The README.txt of a platform kind's package, in the build folder, from TEMPLATE: the description
# and the exit statuses that KIND's programs end with, filled in.
function(configure_readme template kind)
  texts_marked(readme_description "${description_text}" plain)
  texts_wrapped(readme_description "${readme_description}" 76 "" "")
  string(REGEX REPLACE "\n$" "" readme_description "${readme_description}")
  texts_exit_statuses(readme_exit_statuses plain ${kind})
  string(REGEX MATCHALL "(^|\n)[0-9]+" statuses "${readme_exit_statuses}")
  string(REPLACE "\n" "" statuses "${statuses}")
  list(JOIN statuses ", " statuses)
  message(STATUS "README.txt: the exit statuses of ${kind} programs, ${statuses}")
  configure_file(${template} ${PROJECT_BINARY_DIR}/README.txt @ONLY)
endfunction()

# What the Windows README.txt says of the program: the machine it needs, the DLLs it loads, all of
# them Windows' own (the package's headers check reads them from the program), and the size, line
# count and first lines of the report kept for its C runtime.
set(windows_dlls ADVAPI32.dll KERNEL32.dll msvcrt.dll)
function(windows_readme_facts)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(windows_machine "64-bit Windows on an x64 processor")
  else()
    set(windows_machine "Windows on an x86 or x64 processor")
  endif()
  list(JOIN windows_dlls ", " windows_dll_words)
  set(kept ${PROJECT_SOURCE_DIR}/tests/data/${c_library}_report.txt)
  file(SIZE ${kept} size)
  # Thousands are set apart by commas, as the other documents write them.
  while(size MATCHES "^([0-9]+)([0-9][0-9][0-9])(,.*)?$")
    set(size "${CMAKE_MATCH_1},${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
  endwhile()
  # Read as text, not as a list of lines, whose brackets would hold the lists' separators.
  file(READ ${kept} report)
  string(REPLACE "\r" "" report "${report}")
  string(REGEX REPLACE "[^\n]" "" line_ends "${report}")
  string(LENGTH "${line_ends}" line_count)
  set(windows_report_start "")
  foreach(line RANGE 1 4)
    string(FIND "${report}" "\n" end)
    string(SUBSTRING "${report}" 0 ${end} first)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${report}" ${end} -1 report)
    string(APPEND windows_report_start "    ${first}\n")
  endforeach()
  string(REGEX REPLACE "\n$" "" windows_report_start "${windows_report_start}")
  set(windows_machine "${windows_machine}" PARENT_SCOPE)
  set(windows_dll_words "${windows_dll_words}" PARENT_SCOPE)
  set(windows_report_size "${size}" PARENT_SCOPE)
  set(windows_report_lines ${line_count} PARENT_SCOPE)
  set(windows_report_start "${windows_report_start}" PARENT_SCOPE)
endfunction()

# The source tarball, and the recipes written for it, which every platform's SBOM hashes.
include(${CMAKE_CURRENT_LIST_DIR}/source_tarball.cmake)

# A platform without a package manager gets one folder, zipped for Windows and a tarball
# elsewhere: the program beside its licence, the notices of what it carries and a short text on
# running it. The WebAssembly module, which runs under any WASI runtime, brings the runner for
# Node.js; a bare-metal program, which qemu and a debugger load as ELF, brings its raw image for a
# board's own loader, and the package is named by its C library.
if(NOT platform_kind STREQUAL "linux")
  include(${CMAKE_CURRENT_LIST_DIR}/third_party.cmake)
  set(CPACK_GENERATOR TGZ)
  set(beside_program "")
  set(shipped_texts LICENSE ${third_party_notices} ${PROJECT_BINARY_DIR}/README.txt)
  if(platform_kind STREQUAL "windows")
    set(CPACK_GENERATOR ZIP)
    windows_readme_facts()
    configure_readme(${CMAKE_CURRENT_LIST_DIR}/README-windows.txt.in windows)
    # A Windows user's texts: named .txt, with Windows line ends.
    set(shipped_texts "")
    foreach(text IN ITEMS LICENSE ${third_party_notices} ${PROJECT_BINARY_DIR}/README.txt)
      get_filename_component(name ${text} NAME_WE)
      file(READ ${text} content)
      string(REPLACE "\n" "\r\n" content "${content}")
      file(WRITE ${PROJECT_BINARY_DIR}/zip_texts/${name}.txt "${content}")
      list(APPEND shipped_texts ${PROJECT_BINARY_DIR}/zip_texts/${name}.txt)
    endforeach()
  elseif(platform_kind STREQUAL "wasi")
    set(beside_program packaging/wasi/run_wasi.mjs)
    include(${CMAKE_CURRENT_LIST_DIR}/wasi/readme.cmake)
    configure_readme(${CMAKE_CURRENT_LIST_DIR}/wasi/README.txt.in wasi)
  else()
    bracket_report_find_tool(BRACKET_REPORT_OBJCOPY arm-none-eabi-objcopy binutils-arm-none-eabi)
    set(beside_program ${PROJECT_BINARY_DIR}/bracket_report.bin)
    add_custom_command(TARGET bracket_report POST_BUILD
                       COMMAND ${BRACKET_REPORT_OBJCOPY} -O binary $<TARGET_FILE:bracket_report>
                               ${beside_program}
                       VERBATIM)
    # qemu's launcher, which ends by a signal that ends qemu, as the tests run the program.
    list(APPEND beside_program ${PROJECT_SOURCE_DIR}/cmake/toolchains/baremetal/run_semihosting.sh)
    include(${CMAKE_CURRENT_LIST_DIR}/baremetal/readme.cmake)
    configure_readme(${CMAKE_CURRENT_LIST_DIR}/baremetal/README.txt.in baremetal)
    set(CPACK_PACKAGE_FILE_NAME
        ${package_name}-${PROJECT_VERSION}-baremetal-${c_library}-${CMAKE_SYSTEM_PROCESSOR})
  endif()
  install(FILES ${shipped_texts} ${beside_program} DESTINATION .)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(binary_package_file_name ${CPACK_PACKAGE_FILE_NAME})
  include(${CMAKE_CURRENT_LIST_DIR}/sbom.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/build_environment.cmake)
  string(TOLOWER ${CPACK_GENERATOR} package_extension)
  string(REPLACE tgz tar.gz package_extension ${package_extension})
  set(release_files ${CPACK_PACKAGE_FILE_NAME}.${package_extension})
  release_records(release_files)
  write_checksums(${release_files})
  include(CPack)
  return()
endif()


# The documents' folder in the packages, /usr/share/doc/PACKAGE as Debian Policy 12.3 and the
# RPM's %{_pkgdocdir} ask, whatever the builder sets; `cmake --install` honours a
# CMAKE_INSTALL_DOCDIR given outright, and otherwise uses the packages' folder (GNUInstallDirs'
# own default would name it after the project, with the program's underscore).
set(package_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package_name})
if("$CACHE{CMAKE_INSTALL_DOCDIR}" STREQUAL "")
  set(install_doc_dir ${package_doc_dir})
else()
  set(install_doc_dir ${CMAKE_INSTALL_DOCDIR})
endif()

# The program is installed as it was linked, symbols and all. Stripped (`cmake --install
# --strip`, and CPack, whose CPACK_STRIP_FILES installs so), it also loses the sections that name
# the compilers (.comment), which a plain strip keeps, and the notes (.note), as dh_strip and
# rpmbuild's strip remove them, so that the Debian package, the tarball and the RPM hold the same
# program bytes and lintian finds no unneeded section.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:bracket_report>\"
    COMMAND_ERROR_IS_FATAL ANY)
endif()")

# The newest changelog entry must be the version being packaged.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^${package_name} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR
    "packaging/changelog starts with \"${changelog_head}\"; its newest entry must be for "
    "${package_name} ${PROJECT_VERSION}, the version in project().")
endif()

add_gzipped_copy(${CMAKE_CURRENT_LIST_DIR}/changelog package_changelog)
add_custom_target(package_documents ALL DEPENDS ${package_changelog})

# lintian takes a static PIE (an ELF object of the shared type) for a library, and flags a plain
# static program as static; the file for the link made says why each is meant. Only the Debian
# package carries it (debian_only, which neither `cmake --install` nor the other packages install).
if(NOT program_link STREQUAL "dynamic")
  install(FILES packaging/lintian-overrides.${program_link}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME ${package_name}
          COMPONENT debian_only EXCLUDE_FROM_ALL)
endif()
# The packages install the build's default component, where the program and its manual page are,
# and their documents (package_documents) in place of those that `cmake --install` puts in its
# documents' folder.
set(packaged_projects "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
                      "${PROJECT_BINARY_DIR};${PROJECT_NAME};package_documents;/")
set(CPACK_INSTALL_CMAKE_PROJECTS "${packaged_projects}")
set(CPACK_DEBIAN_INSTALL_CMAKE_PROJECTS
    "${packaged_projects};${PROJECT_BINARY_DIR};${PROJECT_NAME};debian_only;/")

set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Debian architecture names the packages. A cross build's comes from the toolchain's multiarch
# triplet (the processor alone cannot tell armhf from armel); a native build's is the machine's.
# Without it no Debian package is made, and its checks say why (debian_missing).
set(debian_architecture "")
set(debian_missing "")
if(CMAKE_CROSSCOMPILING)
  find_program(DPKG_ARCHITECTURE dpkg-architecture)
  if(NOT DPKG_ARCHITECTURE)
    set(debian_missing "dpkg-architecture was not found (on Debian: apt-get install dpkg-dev)")
  elseif(NOT CMAKE_LIBRARY_ARCHITECTURE)
    set(debian_missing "${CMAKE_CXX_COMPILER} has no multiarch triplet")
  else()
    execute_process(
      COMMAND ${DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
      OUTPUT_VARIABLE debian_architecture OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT debian_architecture)
      string(CONCAT debian_missing "dpkg-architecture knows no architecture of the multiarch "
             "triplet ${CMAKE_LIBRARY_ARCHITECTURE}")
    endif()
  endif()
else()
  find_program(DPKG_PROGRAM dpkg)
  if(DPKG_PROGRAM)
    execute_process(COMMAND ${DPKG_PROGRAM} --print-architecture
                    OUTPUT_VARIABLE debian_architecture OUTPUT_STRIP_TRAILING_WHITESPACE)
  else()
    set(debian_missing "dpkg was not found")
  endif()
endif()
if(debian_missing)
  string(PREPEND debian_missing "the Debian architecture of the programs is not known: ")
else()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian_architecture})
  # Debian's own name, name_version_arch.deb, given outright so that the package tests know it.
  set(CPACK_DEBIAN_FILE_NAME ${package_name}_${PROJECT_VERSION}_${debian_architecture}.deb)
  set(CPACK_PACKAGE_FILE_NAME
      ${package_name}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${debian_architecture})
endif()
# A Debian package where its architecture is known, a tarball, and an RPM for RPM-based
# distributions, where rpmbuild is installed (on Debian: apt-get install rpm); each one not made is
# said, with the reason.
set(CPACK_GENERATOR TGZ)
set(made "a tarball")
set(not_made "")
if(debian_missing)
  list(APPEND not_made "no Debian package, since ${debian_missing}")
else()
  list(PREPEND CPACK_GENERATOR DEB)
  list(PREPEND made "a Debian package")
endif()
find_program(BRACKET_REPORT_RPMBUILD rpmbuild)
if(BRACKET_REPORT_RPMBUILD AND NOT CMAKE_CROSSCOMPILING)
  list(APPEND CPACK_GENERATOR RPM)
  list(APPEND made "an RPM")
  set(make_rpm ON)
elseif(CMAKE_CROSSCOMPILING)
  list(APPEND not_made "no RPM, which is made for the build machine only")
else()
  list(APPEND not_made "no RPM, since rpmbuild was not found (on Debian: apt-get install rpm)")
endif()
list(JOIN made ", " made)
list(PREPEND not_made "${made}")
list(JOIN not_made "; " package_words)
message(STATUS "Packages: ${package_words}")
if(make_rpm)
  include(${CMAKE_CURRENT_LIST_DIR}/rpm.cmake)
endif()

# The copyright file and the notices name what the program carries from the toolchain, and the
# Debian package's Built-Using field the source packages of those components (Debian Policy 7.8).
include(${CMAKE_CURRENT_LIST_DIR}/third_party.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_BINARY_DIR}/copyright @ONLY)
# The RPM's License names, in SPDX, the licences that the copyright file names.
set(CPACK_RPM_PACKAGE_LICENSE "${rpm_licence}")
# Debian Policy 12.3: the documentation in /usr/share/doc/PACKAGE is compressed with gzip -9n, all
# but the copyright file; the notices are so in every Linux package alike.
add_gzipped_copy(${third_party_notices} package_notices)
add_custom_target(package_notices ALL DEPENDS ${package_notices})
set(documents ${package_changelog} ${PROJECT_BINARY_DIR}/copyright ${package_notices})
install(FILES ${documents} DESTINATION ${install_doc_dir} COMPONENT documents)
install(FILES ${documents} DESTINATION ${package_doc_dir} COMPONENT package_documents
        EXCLUDE_FROM_ALL)
if(built_using)
  # CPack has no setting for Built-Using: a script run once the packages are made adds it to the
  # Debian package's control file.
  set(CPACK_BRACKET_REPORT_BUILT_USING "${built_using}")
  list(PREPEND CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_control.cmake)
endif()

# A static program needs nothing at run time; a dynamic one gets what dpkg-shlibdeps finds, which
# reads a cross-built program's libraries from those dpkg has installed for its architecture.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(debian_depends_missing "")
if(program_link STREQUAL "dynamic" AND debian_architecture)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  if(CMAKE_CROSSCOMPILING)
    find_program(BRACKET_REPORT_DPKG_QUERY dpkg-query)
    set(status 1)
    if(BRACKET_REPORT_DPKG_QUERY)
      execute_process(COMMAND ${BRACKET_REPORT_DPKG_QUERY} -W libc6:${debian_architecture}
                      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(NOT status EQUAL 0)
      set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
      string(CONCAT debian_depends_missing
             "the Debian package has no Depends: dpkg-shlibdeps reads the libraries of a "
             "${debian_architecture} program from dpkg's, and libc6:${debian_architecture} is not "
             "installed (dpkg --add-architecture ${debian_architecture}, then apt-get install "
             "libc6:${debian_architecture}), or link statically (BRACKET_REPORT_STATIC)")
      message(STATUS "Packages: ${debian_depends_missing}")
    endif()
  endif()
endif()

# The packages' name, which the package tests find them by: CPack's module leaves the source
# package's in CPACK_PACKAGE_FILE_NAME.
set(binary_package_file_name ${CPACK_PACKAGE_FILE_NAME})
include(${CMAKE_CURRENT_LIST_DIR}/sbom.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/build_environment.cmake)
set(release_files ${CPACK_PACKAGE_FILE_NAME}.tar.gz)
if(debian_architecture)
  list(APPEND release_files ${CPACK_DEBIAN_FILE_NAME})
endif()
if(make_rpm)
  list(APPEND release_files ${CPACK_RPM_FILE_NAME})
endif()
release_records(release_files)
if(source_tarball)
  cmake_path(GET source_tarball FILENAME source_tarball_file)
  list(APPEND release_files ${source_tarball_file})
endif()
write_checksums(${release_files})
include(CPack)
