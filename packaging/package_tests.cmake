# SPDX-License-Identifier: MIT
# The package tests (CTest label "package"): what the package step of this build made, checked as
# a user gets it, by packaging/package_checks.sh, one test a check and package. Included from
# tests/CMakeLists.txt, which has chosen the kept report, where BRACKET_REPORT_PACKAGE_TESTS is on
# (which makes the build include packaging/package.cmake too). The release presets turn them on
# and run them after the package step (the RELEASE-packages test presets); the normal test step
# leaves them out, since the packages are made after it. The source tarball's test also carries
# the label "slow": `ctest -L package -LE slow` leaves it out. The recipes' tests, which build the
# source tarball as a distribution's packager would, carry the label "recipe": the release's
# package tests leave them out, and `ctest --preset release-recipes` runs them after it.
find_program(BRACKET_REPORT_BASH bash)
if(NOT BRACKET_REPORT_BASH)
  message(STATUS "Package tests: none, since bash was not found (on Debian: apt-get install bash)")
  return()
endif()

# The packages this build makes, by kind (deb, tgz, rpm, zip), and where each holds the program
# and the notices. CPack puts them in the build folder under the names packaging/package.cmake
# gives them.
set(package_kinds "")
set(top ${binary_package_file_name})
set(program_name $<TARGET_FILE_NAME:bracket_report>)
set(doc_folder ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package_name})
set(package_tgz ${PROJECT_BINARY_DIR}/${top}.tar.gz)
# The platform's kind is the build's (cmake/platform_kind.cmake).
if(platform_kind STREQUAL "windows")
  set(package_kinds zip)
  set(package_zip ${PROJECT_BINARY_DIR}/${top}.zip)
  set(program_in_zip ${top}/${program_name})
  set(notices_in_zip ${top})
elseif(platform_kind STREQUAL "wasi")
  set(package_kinds tgz)
  set(program_in_tgz ${top}/${program_name})
  set(notices_in_tgz ${top})
elseif(platform_kind STREQUAL "baremetal")
  set(package_kinds tgz)
  set(program_in_tgz ${top}/${program_name})
  set(notices_in_tgz ${top})
else()
  set(package_kinds tgz)
  set(program_in_tgz ${top}/${CMAKE_INSTALL_BINDIR}/${program_name})
  set(notices_in_tgz ${top}/${doc_folder})
  if(CPACK_DEBIAN_FILE_NAME)
    list(APPEND package_kinds deb)
    set(package_deb ${PROJECT_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME})
    set(program_in_deb usr/${CMAKE_INSTALL_BINDIR}/${program_name})
    set(notices_in_deb usr/${doc_folder})
  endif()
  if(make_rpm)
    list(APPEND package_kinds rpm)
    set(package_rpm ${PROJECT_BINARY_DIR}/${CPACK_RPM_FILE_NAME})
    set(program_in_rpm usr/${CMAKE_INSTALL_BINDIR}/${program_name})
    set(notices_in_rpm usr/${doc_folder})
  endif()
endif()

# How a packaged program is run: through the build's emulator; a WebAssembly module through Node.js
# with the runner that its tarball ships beside it.
set(package_emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
set(shipped_runner "")
if(platform_kind STREQUAL "wasi")
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 node)
  set(package_emulator ${node} --no-warnings)
  set(shipped_runner run_wasi.mjs)
endif()

# The Windows program's DllCharacteristics: address-space randomisation and data that cannot run as
# code always, and addresses above 4 GiB where the hardening probe took --high-entropy-va (a
# 32-bit linker refuses it).
set(pe_flags DYNAMIC_BASE NX_COMPAT)
get_target_property(hardening_links bracket_report_hardening INTERFACE_LINK_OPTIONS)
if("-Wl,--high-entropy-va" IN_LIST hardening_links)
  list(APPEND pe_flags HIGH_ENTROPY_VA)
endif()

# Each check's tool, found here; a check whose tool is missing is registered, and skips with the
# reason (exit status 77), or fails where BRACKET_REPORT_NO_SKIP is set in its environment, as CI
# sets it.
set(missing_tools "")
foreach(tool dpkg_deb:dpkg-deb:dpkg dpkg_query:dpkg-query:dpkg lintian:lintian:lintian
             rpmlint:rpmlint:rpmlint rpm:rpm:rpm groff:groff:groff-base man:man:man-db
             tar:tar:tar sha256sum:sha256sum:coreutils
             dpkg_buildpackage:dpkg-buildpackage:dpkg-dev dh:dh:debhelper rpmbuild:rpmbuild:rpm
             strace:strace:strace)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 variable)
  list(GET tool 1 name)
  list(GET tool 2 debian_package)
  string(TOUPPER "BRACKET_REPORT_CHECK_${variable}" cache_name)
  find_program(${cache_name} ${name})
  # A tool not found is handed on as nothing, not as find_program's NAME-NOTFOUND, so that the
  # check that needs it skips (need() in packaging/package_checks.sh).
  set(tool_${variable} "")
  if(${cache_name})
    set(tool_${variable} ${${cache_name}})
  else()
    list(APPEND missing_tools "${name} (${debian_package})")
  endif()
endforeach()
# The binutils that CMake looked for itself, handed on the same way.
foreach(tool readelf objdump nm)
  string(TOUPPER "CMAKE_${tool}" cache_name)
  set(tool_${tool} "")
  if(${cache_name})
    set(tool_${tool} ${${cache_name}})
  endif()
endforeach()

# The installed layout that the README gives, as paths below the prefix; the documents' folder
# is the packages' unless CMAKE_INSTALL_DOCDIR names another (packaging/package.cmake).
set(install_layout
    ${CMAKE_INSTALL_BINDIR}/${program_name}
    ${CMAKE_INSTALL_MANDIR}/man1/bracket_report.1.gz
    ${install_doc_dir}/THIRD-PARTY-NOTICES.gz
    ${install_doc_dir}/changelog.gz
    ${install_doc_dir}/copyright)

# The files each package holds: a Linux one the installed layout (under its top folder, or under
# usr/ with the lintian override of a static program in the Debian package); a Windows,
# WebAssembly or bare-metal one the program beside its licence, its notices and its text, and the
# WebAssembly runner for Node.js or the bare-metal raw image.
if(platform_kind STREQUAL "linux")
  list(TRANSFORM install_layout PREPEND ${top}/ OUTPUT_VARIABLE layout_tgz)
  list(TRANSFORM install_layout PREPEND usr/ OUTPUT_VARIABLE layout_deb)
  if(NOT program_link STREQUAL "dynamic")
    list(APPEND layout_deb usr/${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides/${package_name})
  endif()
else()
  set(shipped ${program_name} LICENSE THIRD-PARTY-NOTICES README.txt ${shipped_runner})
  if(platform_kind STREQUAL "windows")
    # A Windows user's texts are named .txt.
    set(shipped ${program_name} LICENSE.txt THIRD-PARTY-NOTICES.txt README.txt)
  endif()
  if(platform_kind STREQUAL "baremetal")
    list(APPEND shipped bracket_report.bin run_semihosting.sh)
  endif()
  list(TRANSFORM shipped PREPEND ${top}/ OUTPUT_VARIABLE layout_${package_kinds})
endif()

# Writes `name=value` (or `name=(values)` for `array`) in bash's quoting into `config`.
set(config "")
function(config_value name)
  set(words "")
  foreach(value IN LISTS ARGN)
    string(REPLACE "'" "'\\''" value "${value}")
    list(APPEND words "'${value}'")
  endforeach()
  list(JOIN words " " words)
  set(config "${config}${name}=${words}\n" PARENT_SCOPE)
endfunction()
function(config_array name)
  set(words "")
  foreach(value IN LISTS ARGN)
    string(REPLACE "'" "'\\''" value "${value}")
    list(APPEND words "'${value}'")
  endforeach()
  list(JOIN words " " words)
  set(config "${config}${name}=(${words})\n" PARENT_SCOPE)
endfunction()
config_value(source_dir ${PROJECT_SOURCE_DIR})
config_value(binary_dir ${PROJECT_BINARY_DIR})
config_value(cmake ${CMAKE_COMMAND})
config_value(platform_kind ${platform_kind})
config_value(kept_report ${kept_report})
config_value(built_program $<TARGET_FILE:bracket_report>)
config_array(emulator ${package_emulator})
# A cross-built program runs only under the emulator its toolchain names.
set(no_emulator "")
if(CMAKE_CROSSCOMPILING AND NOT package_emulator)
  set(no_emulator
      "this cross build names no emulator to run its programs (CMAKE_CROSSCOMPILING_EMULATOR)")
endif()
config_value(no_emulator ${no_emulator})
config_value(shipped_runner ${shipped_runner})
config_value(program_link ${program_link})
config_value(debian_architecture ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
config_value(debian_missing ${debian_missing})
config_value(debian_depends_missing ${debian_depends_missing})
config_value(readelf ${tool_readelf})
config_value(objdump ${tool_objdump})
config_array(pe_flags ${pe_flags})
config_array(windows_dlls ${windows_dlls})
config_array(third_party_packages ${third_party_packages})
# The dpkg database that names them: a sysroot's own, where the toolchain links one
# (cmake/toolchains/debian_archive_sysroot.cmake), else the machine's.
config_array(dpkg_database ${dpkg_database})
config_array(licence_texts ${third_party_texts})
config_array(third_party_missing ${third_party_missing})
config_array(install_layout ${install_layout})
config_value(install_doc_folder ${install_doc_dir})
# A Linux package compresses its notices, as Debian does its documentation; the others do not.
if(platform_kind STREQUAL "linux")
  config_value(notices_name THIRD-PARTY-NOTICES.gz)
elseif(platform_kind STREQUAL "windows")
  config_value(notices_name THIRD-PARTY-NOTICES.txt)
else()
  config_value(notices_name THIRD-PARTY-NOTICES)
endif()
config_array(embedded_parts ${embedded_parts})
# The parts that only some links take, which the link map check confirms (no symbol is looked for).
config_array(linked_parts ${linked_parts})
config_value(nm ${tool_nm})
config_array(package_kinds ${package_kinds})
config_value(manual_page ${PROJECT_BINARY_DIR}/man/bracket_report.1)
config_value(rpmlintrc ${CMAKE_CURRENT_LIST_DIR}/bracket-report.rpmlintrc)
config_value(rpm_name ${package_name})
config_value(package_name ${package_name})
config_value(source_tarball ${source_tarball})
config_value(readme ${PROJECT_SOURCE_DIR}/README.md)
config_value(checksums ${release_checksums})
config_array(release_files ${CPACK_BRACKET_REPORT_RELEASE_FILES})
foreach(kind deb tgz rpm zip)
  config_value(package_${kind} ${package_${kind}})
  config_value(program_in_${kind} ${program_in_${kind}})
  config_value(notices_in_${kind} ${notices_in_${kind}})
  config_array(layout_${kind} ${layout_${kind}})
endforeach()
foreach(tool dpkg_deb dpkg_query lintian rpmlint rpm groff man tar sha256sum dpkg_buildpackage dh
             rpmbuild strace)
  config_value(${tool} ${tool_${tool}})
endforeach()
set(config_file ${PROJECT_BINARY_DIR}/package_checks-$<CONFIG>.sh)
file(GENERATE OUTPUT ${config_file} CONTENT "# Generated by packaging/package_tests.cmake\n${config}")

# The checks, each on the packages it applies to: the packaged program run against the kept report,
# the files it holds, the program's headers (none for a WebAssembly module or a bare-metal
# program), and the notices, in every package (the RPM's in rpm_install, where it is installed);
# the rest on the package or the build they name.
set(package_tests "")
function(add_package_test check)
  set(name package_${check})
  if(ARGN)
    set(name ${name}_${ARGN})
  endif()
  add_test(NAME ${name} COMMAND ${BRACKET_REPORT_BASH} ${CMAKE_CURRENT_LIST_DIR}/package_checks.sh
                                ${config_file} ${check} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS package SKIP_RETURN_CODE 77)
  set(package_tests ${package_tests} ${name} PARENT_SCOPE)
endfunction()
foreach(kind IN LISTS package_kinds)
  if(NOT kind STREQUAL "rpm")
    add_package_test(report ${kind})
    add_package_test(layout ${kind})
    add_package_test(notices ${kind})
    if(platform_kind MATCHES "^(linux|windows)$")
      add_package_test(headers ${kind})
    endif()
  endif()
endforeach()
if(deb IN_LIST package_kinds)
  add_package_test(architecture)
  add_package_test(built_using)
  add_package_test(lintian)
  if(program_link STREQUAL "dynamic")
    add_package_test(depends)
  endif()
elseif(platform_kind STREQUAL "linux")
  # It skips, saying why no Debian package was made.
  add_package_test(architecture)
endif()
if(rpm IN_LIST package_kinds)
  add_package_test(rpmlint)
  add_package_test(rpm_install)
endif()
add_package_test(checksums)
list(LENGTH package_kinds kind_count)
if(platform_kind STREQUAL "linux" AND kind_count GREATER 1)
  add_package_test(same_program)
endif()
if(platform_kind STREQUAL "linux")
  # Both install into a prefix of their own, and each writes the build's install_manifest.txt.
  add_package_test(manual)
  add_package_test(install)
  set_tests_properties(package_manual package_install PROPERTIES RESOURCE_LOCK install_manifest)
endif()
if(source_tarball)
  add_package_test(source_tarball)
  # It builds and tests the program again, and packages it.
  set_tests_properties(package_source_tarball PROPERTIES LABELS "package;slow" TIMEOUT 900)
endif()
if(source_tarball AND deb IN_LIST package_kinds)
  # Each builds the program from the source tarball as a distribution would, the Debian one its
  # suites too.
  add_package_test(debian_recipe)
  set_tests_properties(package_debian_recipe PROPERTIES LABELS "package;recipe;slow" TIMEOUT 900)
  if(rpm IN_LIST package_kinds)
    add_package_test(rpm_recipe)
    set_tests_properties(package_rpm_recipe PROPERTIES LABELS "package;recipe;slow" TIMEOUT 900)
  endif()
endif()
if(platform_kind STREQUAL "windows" AND CMAKE_CROSSCOMPILING)
  # The zip's program runs under the wine server that the program tests keep.
  set_tests_properties(package_report_zip PROPERTIES FIXTURES_REQUIRED emulator)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/notices_check.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sbom_tests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/build_environment_tests.cmake)
# A static program on glibc carries a C library and a GCC run-time no older than the archive's
# newest for its architecture, named in its Debian package's Static-Built-Using
# (packaging/current_libraries_check.sh). A builder's own cross toolchain file chooses its own C
# library: the check is the native build's and the project's platforms' (which state a route).
if(platform_kind STREQUAL "linux" AND c_library STREQUAL "glibc" AND NOT components STREQUAL ""
   AND CMAKE_CROSSCOMPILING AND NOT BRACKET_REPORT_C_LIBRARY_ROUTE)
  string(CONCAT own_toolchain "the cross toolchain file is the builder's own, which chooses the C "
         "library it links (the project's platforms link the archive's)")
  add_skipped_test(package_current_libraries "${own_toolchain}" LABELS package)
  list(APPEND package_tests package_current_libraries)
elseif(platform_kind STREQUAL "linux" AND c_library STREQUAL "glibc" AND NOT components STREQUAL "")
  find_program(BRACKET_REPORT_CHECK_APT_CACHE apt-cache)
  find_program(BRACKET_REPORT_CHECK_DPKG dpkg)
  set(current_tools "")
  foreach(tool BRACKET_REPORT_CHECK_APT_CACHE BRACKET_REPORT_CHECK_DPKG)
    if(${tool})
      list(APPEND current_tools ${${tool}})
    else()
      list(APPEND current_tools "")
    endif()
  endforeach()
  add_test(NAME package_current_libraries
           COMMAND ${BRACKET_REPORT_BASH} ${CMAKE_CURRENT_LIST_DIR}/current_libraries_check.sh
                   ${PROJECT_BINARY_DIR}/bracket_report.map "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}"
                   "${BRACKET_REPORT_SYSROOT}" "${package_deb}" "${tool_dpkg_query}"
                   ${current_tools} "${tool_dpkg_deb}")
  set_tests_properties(package_current_libraries PROPERTIES LABELS package SKIP_RETURN_CODE 77)
  list(APPEND package_tests package_current_libraries)
endif()
# The release's checksums file signed with a throwaway key made in the build folder, and verified
# by gpgv (packaging/sign_check.sh).
find_program(BRACKET_REPORT_CHECK_GPG gpg)
find_program(BRACKET_REPORT_CHECK_GPGV gpgv)
if(BRACKET_REPORT_CHECK_GPG AND BRACKET_REPORT_CHECK_GPGV)
  add_test(NAME package_sign_checksums
           COMMAND ${BRACKET_REPORT_BASH} ${CMAKE_CURRENT_LIST_DIR}/sign_check.sh
                   ${release_checksums} ${PROJECT_BINARY_DIR}/release_signature
                   ${BRACKET_REPORT_CHECK_GPG} ${BRACKET_REPORT_CHECK_GPGV})
  set_tests_properties(package_sign_checksums PROPERTIES LABELS package)
else()
  add_skipped_test(package_sign_checksums
                   "gpg or gpgv was not found at configure (on Debian: apt-get install gnupg gpgv)"
                   LABELS package)
endif()
list(APPEND package_tests package_sign_checksums)
list(JOIN package_tests ", " package_test_list)
message(STATUS "Package tests: ${package_test_list}")
if(platform_kind STREQUAL "windows")
  list(JOIN pe_flags " " pe_flag_words)
  message(STATUS "Package tests: the program's DllCharacteristics must hold ${pe_flag_words}")
elseif(platform_kind STREQUAL "wasi")
  message(STATUS "Package tests: a WebAssembly module has no headers that say how it is hardened, "
                 "so none are read")
elseif(platform_kind STREQUAL "baremetal")
  message(STATUS "Package tests: a bare-metal program has no loader that reads how it is "
                 "hardened, so its headers are not read (program_machine reads what it is)")
endif()
if(missing_tools)
  list(JOIN missing_tools ", " missing_tools)
  message(STATUS "Package tests that need these tools skip, since they were not found (Debian "
                 "packages in brackets): ${missing_tools}")
endif()
