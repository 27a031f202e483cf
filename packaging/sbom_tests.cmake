# SPDX-License-Identifier: MIT
# The package tests package_sbom_KIND: each package's SBOM (packaging/sbom_write.cmake) validated
# against CycloneDX's published schema by CycloneDX's own library, which tools/install_packages
# installs into node_modules at the checkout's root from package-lock.json, so that the check needs
# no network. Included from packaging/package_tests.cmake, which has set package_kinds and
# package_KIND.
find_program(BRACKET_REPORT_NODE node)
set(validator ${CMAKE_CURRENT_LIST_DIR}/sbom_validate.mjs)
foreach(kind IN LISTS package_kinds)
  set(name package_sbom_${kind})
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -D node=${BRACKET_REPORT_NODE} -D validator=${validator}
                   -D sbom=${package_${kind}}.cdx.json
                   -D package=${package_${kind}}
                   -P ${CMAKE_CURRENT_LIST_DIR}/sbom_check.cmake)
  set_tests_properties(${name} PROPERTIES LABELS package SKIP_RETURN_CODE 77)
  list(APPEND package_tests ${name})
endforeach()
