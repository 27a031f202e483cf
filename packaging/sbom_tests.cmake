# SPDX-License-Identifier: MIT
# The package tests package_sbom_KIND: each package's SBOM (packaging/sbom_write.cmake) validated
# against CycloneDX's published schema by CycloneDX's own library, which tools/install_packages
# installs into node_modules at the checkout's root from package-lock.json, so that the check needs
# no network. Included from packaging/package_tests.cmake, which has set package_kinds and
# package_KIND.
find_program(BRACKET_REPORT_NODE node)
# Where the library is: the folder the environment names at the first configure (CI names the
# checkout's for its clones), else the source's own.
if(DEFINED ENV{BRACKET_REPORT_NODE_MODULES})
  set(modules_default "$ENV{BRACKET_REPORT_NODE_MODULES}")
else()
  set(modules_default ${PROJECT_SOURCE_DIR}/node_modules)
endif()
set(BRACKET_REPORT_NODE_MODULES ${modules_default} CACHE PATH
    "The node_modules folder that holds CycloneDX's library, for the SBOM check")
set(sbom_skip "")
if(NOT BRACKET_REPORT_NODE)
  string(CONCAT sbom_skip "node was not found at configure (on Debian: apt-get install nodejs), "
         "which runs the npm package @cyclonedx/cyclonedx-library that validates the SBOMs")
elseif(NOT EXISTS ${BRACKET_REPORT_NODE_MODULES}/@cyclonedx/cyclonedx-library/package.json)
  string(CONCAT sbom_skip "the npm package @cyclonedx/cyclonedx-library that validates the SBOMs "
         "is not in ${BRACKET_REPORT_NODE_MODULES}: `npm ci` in ${PROJECT_SOURCE_DIR} installs it "
         "(on Debian: apt-get install npm), as tools/install_packages does")
endif()
if(sbom_skip)
  message(STATUS "Package tests: the SBOM checks skip, since ${sbom_skip}")
endif()
set(validator ${CMAKE_CURRENT_LIST_DIR}/sbom_validate.mjs)
foreach(kind IN LISTS package_kinds)
  set(name package_sbom_${kind})
  if(sbom_skip)
    add_skipped_test(${name} "${sbom_skip}" LABELS package)
  else()
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -D node=${BRACKET_REPORT_NODE} -D validator=${validator}
                     -D sbom=${package_${kind}}.cdx.json
                     -D package=${package_${kind}}
                     -P ${CMAKE_CURRENT_LIST_DIR}/sbom_check.cmake)
    set_tests_properties(${name} PROPERTIES LABELS package
      ENVIRONMENT BRACKET_REPORT_NODE_MODULES=${BRACKET_REPORT_NODE_MODULES})
  endif()
  list(APPEND package_tests ${name})
endforeach()

# The package tests package_sbom_identity_KIND, which need CMake alone: the names a scanner matches
# the SBOM by (packaging/sbom_identity_check.cmake); and package_sbom_schema_KIND: the SBOM read
# against CycloneDX's schema a second time, by a validator that shares no code with CycloneDX's
# library (packaging/sbom_schema_check.mjs), installed beside it.
set(sbom_schema_skip "${sbom_skip}")
if(NOT sbom_schema_skip AND NOT EXISTS ${BRACKET_REPORT_NODE_MODULES}/@exodus/schemasafe/package.json)
  string(CONCAT sbom_schema_skip "@exodus/schemasafe is not in ${BRACKET_REPORT_NODE_MODULES} "
         "(tools/install_packages installs it)")
endif()
foreach(kind IN LISTS package_kinds)
  add_test(NAME package_sbom_identity_${kind}
           COMMAND ${CMAKE_COMMAND} -D sbom=${package_${kind}}.cdx.json
                   -D source_tarball=${source_tarball} -D source_checkout=${source_checkout}
                   "-D notice_parts=${sbom_part_names}"
                   -P ${CMAKE_CURRENT_LIST_DIR}/sbom_identity_check.cmake)
  set_tests_properties(package_sbom_identity_${kind} PROPERTIES LABELS package)
  if(sbom_schema_skip)
    add_skipped_test(package_sbom_schema_${kind} "${sbom_schema_skip}" LABELS package)
  else()
    add_test(NAME package_sbom_schema_${kind}
             COMMAND ${BRACKET_REPORT_NODE} ${CMAKE_CURRENT_LIST_DIR}/sbom_schema_check.mjs
                     ${package_${kind}}.cdx.json)
    set_tests_properties(package_sbom_schema_${kind} PROPERTIES LABELS package
      ENVIRONMENT BRACKET_REPORT_NODE_MODULES=${BRACKET_REPORT_NODE_MODULES})
  endif()
  list(APPEND package_tests package_sbom_identity_${kind} package_sbom_schema_${kind})
endforeach()
