# SPDX-License-Identifier: MIT
# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS), so that they are the
# same bytes whatever the builder's umask and whatever order its file system lists files in:
# - a Debian package is an ar archive whose three parts CPack writes as files first, so that the
#   archive keeps the modes the umask gave them: it is made again by ar in its deterministic
#   mode, which gives every part mode 0644, owner 0 and time 0, in the same order;
# - a tarball or a zip lists its files in the order the file system gave them: it is made again
#   with its entries sorted by name, with the modes and times they had (a tarball's owned by
#   root).
# Sets `<name>_program` to the tool `name`, found here, where packages are made, so that
# configuring needs none of them; or stops, naming its Debian package.
macro(find_package_tool name debian_package)
  find_program(${name}_program ${name})
  if(NOT ${name}_program)
    message(FATAL_ERROR "${name} was not found, which making the packages needs. Install it (on "
                        "Debian: apt-get install ${debian_package}).")
  endif()
endmacro()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(parts_folder "${CPACK_TOPLEVEL_DIRECTORY}/package_parts")
  file(REMOVE_RECURSE "${parts_folder}")
  file(MAKE_DIRECTORY "${parts_folder}")
  if(package MATCHES "\\.deb$")
    find_package_tool(ar binutils)
    execute_process(COMMAND "${ar_program}" t "${package}"
                    OUTPUT_VARIABLE parts OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" parts "${parts}")
    execute_process(COMMAND "${ar_program}" x "${package}"
                    WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE "${package}")
    execute_process(COMMAND "${ar_program}" rcD "${package}" ${parts}
                    WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.tar\\.gz$")
    find_package_tool(tar tar)
    find_package_tool(gzip gzip)
    execute_process(COMMAND "${tar_program}" -xpzf "${package}"
                    WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
    # The entries below the top folder, as CPack wrote them: the top folder has no entry of its
    # own, so the time and mode that unpacking gave it are not taken.
    file(GLOB top_entries RELATIVE "${parts_folder}" "${parts_folder}/*/*")
    file(REMOVE "${package}")
    execute_process(
      COMMAND "${tar_program}" --sort=name --owner=0 --group=0 --numeric-owner
              --format=gnu -cf - ${top_entries}
      COMMAND "${gzip_program}" -9 -n
      WORKING_DIRECTORY "${parts_folder}" OUTPUT_FILE "${package}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.zip$")
    # Unpacking takes the umask, so the modes are set again: a program 0755, any other file 0644.
    execute_process(COMMAND "${CPACK_BRACKET_REPORT_CMAKE}" -E tar xf "${package}"
                    WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND chmod -R u=rwX,go=rX .
                    WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE "${parts_folder}"
         "${parts_folder}/*")
    list(SORT entries)
    file(REMOVE "${package}")
    execute_process(COMMAND "${CPACK_BRACKET_REPORT_CMAKE}" -E tar cf "${package}" --format=zip
                            -- ${entries}
                    WORKING_DIRECTORY "${parts_folder}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
