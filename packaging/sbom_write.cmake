# SPDX-License-Identifier: MIT
# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS), after
# package_order.cmake, so that it reads the final bytes: writes PACKAGE.cdx.json, a CycloneDX 1.6
# SBOM, beside each package (packaging/sbom.cmake says what it holds), its package URLs in the
# purl format's canonical form. The same packages give the same document: its serial number is a name-based UUID of its content, and its time is the
# packages' date (SOURCE_DATE_EPOCH), or none where the packages have none.

# VARIABLE, set to TEXT as a JSON string.
function(json_string variable text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A package URL's component (a name, version or qualifier value) percent-encoded as the purl
# format's canonical form asks: every character but letters, digits, ".-_~" and ":" as %XX.
function(purl_encoded variable text)
  set(encoded "")
  string(LENGTH "${text}" length)
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${text}" ${at} 1 character)
    if(character MATCHES "^[A-Za-z0-9._~:-]$")
      string(APPEND encoded "${character}")
    else()
      string(HEX "${character}" hex)
      string(TOUPPER "${hex}" hex)
      string(REGEX REPLACE "(..)" "%\\1" hex "${hex}")
      string(APPEND encoded "${hex}")
    endif()
    math(EXPR at "${at} + 1")
  endwhile()
  set(${variable} "${encoded}" PARENT_SCOPE)
endfunction()

# VARIABLE, set to the package URL of the Debian package NAME at VERSION for ARCHITECTURE, its
# qualifiers in their canonical order; UPSTREAM, where given, names its source package as Syft
# and Grype read it (SOURCE, or SOURCE@VERSION where the source's version is not the package's).
function(debian_purl variable name version architecture upstream)
  foreach(part name version architecture upstream)
    purl_encoded(${part} "${${part}}")
  endforeach()
  set(purl "pkg:deb/debian/${name}@${version}?arch=${architecture}")
  if(CPACK_BRACKET_REPORT_SBOM_DISTRO)
    purl_encoded(distro "${CPACK_BRACKET_REPORT_SBOM_DISTRO}")
    string(APPEND purl "&distro=${distro}")
  endif()
  if(NOT upstream STREQUAL "")
    string(APPEND purl "&upstream=${upstream}")
  endif()
  set(${variable} "${purl}" PARENT_SCOPE)
endfunction()

# VARIABLE, set to an organisation as CycloneDX gives one, from "NAME <ADDRESS>" or a bare name.
function(organisation variable text)
  set(contact "")
  if(text MATCHES "^(.*[^ ]) *<([^>]+)>$")
    set(text "${CMAKE_MATCH_1}")
    json_string(email "${CMAKE_MATCH_2}")
    set(contact ", \"contact\": [{\"email\": ${email}}]")
  endif()
  json_string(name "${text}")
  set(${variable} "{\"name\": ${name}${contact}}" PARENT_SCOPE)
endfunction()

string(REPLACE "|" ";" program "${CPACK_BRACKET_REPORT_SBOM_PROGRAM}")
list(GET program 0 program_name)
list(GET program 1 program_version)
list(GET program 2 program_licence)
list(GET program 3 source_tarball)
purl_encoded(program_purl_name "${program_name}")
purl_encoded(program_purl_version "${program_version}")
set(program_purl "pkg:generic/${program_purl_name}@${program_purl_version}")
organisation(program_supplier "${CPACK_PACKAGE_CONTACT}")

# The source distribution, hashed: a copy made here of this commit's source tarball.
set(source_hashes "")
if(CPACK_BRACKET_REPORT_SBOM_SOURCE)
  set(source_copy "${CPACK_TOPLEVEL_DIRECTORY}/sbom_source.tar.gz")
  execute_process(COMMAND "${CPACK_BRACKET_REPORT_CMAKE}"
                          "-DCPACK_BRACKET_REPORT_GIT=${CPACK_BRACKET_REPORT_GIT}"
                          "-DCPACK_BRACKET_REPORT_SOURCE_DIR=${CPACK_BRACKET_REPORT_SOURCE_DIR}"
                          "-DCPACK_BRACKET_REPORT_SOURCE_TARBALL=${source_copy}"
                          "-DCPACK_BRACKET_REPORT_SOURCE_PREFIX=${CPACK_BRACKET_REPORT_SOURCE_PREFIX}"
                          "-DCPACK_BRACKET_REPORT_RECIPES=${CPACK_BRACKET_REPORT_RECIPES}"
                          -P "${CPACK_BRACKET_REPORT_SBOM_SOURCE}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(SHA256 "${source_copy}" source_sha256)
  file(REMOVE "${source_copy}")
  set(source_hashes ", \"hashes\": [{\"alg\": \"SHA-256\", \"content\": \"${source_sha256}\"}]")
endif()

# The parts of the notices, each within the components of the packages it comes from, named by
# that package's source package and version, which its code is.
set(placed_parts "")
# The components, each Debian package once, as JSON objects.
set(component_objects "")
set(component_refs "")
foreach(component IN LISTS CPACK_BRACKET_REPORT_SBOM_COMPONENTS)
  string(REPLACE "|" ";" fields "${component}")
  list(GET fields 0 description)
  list(GET fields 1 licence)
  list(GET fields 2 package)
  list(GET fields 3 architecture)
  list(GET fields 4 version)
  list(GET fields 5 source)
  list(GET fields 6 source_version)
  list(GET fields 7 maintainer)
  list(GET fields 8 homepage)
  list(GET fields 9 snapshot)
  set(upstream "${source}")
  if(NOT source_version STREQUAL version)
    set(upstream "${source}@${source_version}")
  endif()
  debian_purl(purl "${package}" "${version}" "${architecture}" "${upstream}")
  debian_purl(source_purl "${source}" "${source_version}" source "")
  if(purl IN_LIST component_refs)
    continue()
  endif()
  list(APPEND component_refs "${purl}")
  organisation(supplier "${maintainer}")
  foreach(text description licence package version source source_version homepage snapshot
               purl source_purl)
    json_string(${text}_json "${${text}}")
  endforeach()
  set(references "{\"type\": \"source-distribution\", \"url\": ${snapshot_json}}")
  if(homepage)
    string(APPEND references ", {\"type\": \"website\", \"url\": ${homepage_json}}")
  endif()
  set(part_objects "")
  set(part_number 0)
  foreach(part IN LISTS CPACK_BRACKET_REPORT_SBOM_PARTS)
    math(EXPR part_number "${part_number} + 1")
    string(REPLACE "|" ";" part_fields "${part}")
    list(GET part_fields 3 part_packages)
    string(REPLACE "," ";" part_packages "${part_packages}")
    if(NOT package IN_LIST part_packages)
      continue()
    endif()
    list(APPEND placed_parts ${part_number})
    list(GET part_fields 0 part_name)
    list(GET part_fields 1 holder)
    list(GET part_fields 2 part_licence)
    json_string(part_name_json "${part_name}")
    json_string(copyright_json "Copyright ${holder}")
    json_string(part_licence_json "${part_licence}")
    json_string(part_ref_json "part-${part_number} of ${package}")
    list(APPEND part_objects
         "{\"type\": \"library\", \"bom-ref\": ${part_ref_json}, \"name\": ${part_name_json}, \"version\": ${source_version_json}, \"copyright\": ${copyright_json}, \"licenses\": [{\"expression\": ${part_licence_json}}], \"purl\": ${source_purl_json}}")
  endforeach()
  set(parts_json "")
  if(part_objects)
    list(JOIN part_objects ",\n        " parts_json)
    set(parts_json ",\n      \"components\": [\n        ${parts_json}]")
  endif()
  list(APPEND component_objects
       "{\"type\": \"library\", \"bom-ref\": ${purl_json}, \"supplier\": ${supplier}, \"name\": ${package_json}, \"version\": ${version_json}, \"description\": ${description_json}, \"licenses\": [{\"expression\": ${licence_json}}], \"purl\": ${purl_json}, \"pedigree\": {\"ancestors\": [{\"type\": \"library\", \"name\": ${source_json}, \"version\": ${source_version_json}, \"purl\": ${source_purl_json}}]}, \"externalReferences\": [${references}]${parts_json}}")
endforeach()
# A part that no package's archives hold (none from a Debian package) stands alone, unversioned.
set(part_number 0)
foreach(part IN LISTS CPACK_BRACKET_REPORT_SBOM_PARTS)
  math(EXPR part_number "${part_number} + 1")
  if(part_number IN_LIST placed_parts)
    continue()
  endif()
  string(REPLACE "|" ";" fields "${part}")
  list(GET fields 0 name)
  list(GET fields 1 holder)
  list(GET fields 2 licence)
  json_string(name_json "${name}")
  json_string(copyright_json "Copyright ${holder}")
  json_string(licence_json "${licence}")
  list(APPEND component_objects
       "{\"type\": \"library\", \"bom-ref\": \"part-${part_number}\", \"name\": ${name_json}, \"copyright\": ${copyright_json}, \"licenses\": [{\"expression\": ${licence_json}}]}")
  list(APPEND component_refs "part-${part_number}")
endforeach()
list(JOIN component_objects ",\n    " components_json)
set(depends_json "")
foreach(ref IN LISTS component_refs)
  json_string(ref_json "${ref}")
  list(APPEND depends_json "${ref_json}")
endforeach()
list(JOIN depends_json ", " depends_json)

if(DEFINED CPACK_BRACKET_REPORT_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_BRACKET_REPORT_SOURCE_DATE_EPOCH}")
endif()
set(timestamp "")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP time "%Y-%m-%dT%H:%M:%SZ" UTC)
  set(timestamp "\"timestamp\": \"${time}\", ")
endif()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  # The files the package ships, from the package itself: a Debian package's data archive, or
  # the tarball, zip or RPM as it stands.
  set(unpacked "${CPACK_TOPLEVEL_DIRECTORY}/sbom_files")
  file(REMOVE_RECURSE "${unpacked}")
  file(MAKE_DIRECTORY "${unpacked}/files")
  if(package MATCHES "\\.deb$")
    execute_process(COMMAND "${CPACK_BRACKET_REPORT_CMAKE}" -E tar xf "${package}"
                    WORKING_DIRECTORY "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB data_archive "${unpacked}/data.tar*")
    execute_process(COMMAND "${CPACK_BRACKET_REPORT_CMAKE}" -E tar xf "${data_archive}"
                    WORKING_DIRECTORY "${unpacked}/files" COMMAND_ERROR_IS_FATAL ANY)
  else()
    execute_process(COMMAND "${CPACK_BRACKET_REPORT_CMAKE}" -E tar xf "${package}"
                    WORKING_DIRECTORY "${unpacked}/files" COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(GLOB_RECURSE shipped LIST_DIRECTORIES false RELATIVE "${unpacked}/files"
       "${unpacked}/files/*")
  list(SORT shipped)
  set(file_objects "")
  foreach(path IN LISTS shipped)
    file(SHA256 "${unpacked}/files/${path}" sha256)
    file(SHA512 "${unpacked}/files/${path}" sha512)
    json_string(path_json "${path}")
    list(APPEND file_objects
         "{\"type\": \"file\", \"bom-ref\": ${path_json}, \"name\": ${path_json}, \"hashes\": [{\"alg\": \"SHA-256\", \"content\": \"${sha256}\"}, {\"alg\": \"SHA-512\", \"content\": \"${sha512}\"}]}")
  endforeach()
  file(REMOVE_RECURSE "${unpacked}")
  list(JOIN file_objects ",\n        " files_json)
  get_filename_component(package_file_name "${package}" NAME)
  json_string(package_file_json "${package_file_name}")
  json_string(source_tarball_json "${source_tarball}")
  set(body "\"version\": 1,
  \"metadata\": {${timestamp}\"tools\": {\"components\": [{\"type\": \"application\", \"name\": \"cmake\", \"version\": \"${CPACK_BRACKET_REPORT_CMAKE_VERSION}\"}]},
    \"component\": {\"type\": \"application\", \"bom-ref\": \"${program_name}\", \"supplier\": ${program_supplier}, \"name\": \"${program_name}\", \"version\": \"${program_version}\", \"description\": ${package_file_json}, \"licenses\": [{\"expression\": \"${program_licence}\"}], \"purl\": \"${program_purl}\",
      \"externalReferences\": [{\"type\": \"source-distribution\", \"url\": ${source_tarball_json}${source_hashes}}],
      \"components\": [
        ${files_json}]}},
  \"components\": [
    ${components_json}],
  \"dependencies\": [{\"ref\": \"${program_name}\", \"dependsOn\": [${depends_json}]}]")
  # The serial number names this content: a UUID from its SHA-1 in the URL namespace.
  string(UUID serial NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8
         NAME "${package_file_name}\n${body}" TYPE SHA1)
  # CPack copies each package, once made, into its package folder, where the SBOM goes beside it.
  file(WRITE "${CPACK_PACKAGE_DIRECTORY}/${package_file_name}.cdx.json"
       "{\"bomFormat\": \"CycloneDX\", \"specVersion\": \"1.6\",
  \"serialNumber\": \"urn:uuid:${serial}\",
  ${body}
}\n")
endforeach()
