# SPDX-License-Identifier: MIT
# Links every program of a bare-metal build with the support code: the C library's support and
# start code (LIBRARY_support.c, LIBRARY_start.c) as the sources of one object library, and the
# toolchain's link options and linker script, so that a change to any of them, or to the row's
# memory, builds the programs again. The toolchain has CMake include it at the end of project(),
# and every program is given it at the end of the top folder, once all are made.
include_guard(GLOBAL)
enable_language(C)
# Found at each build, so that a file added for the C library configures the build again.
file(GLOB baremetal_sources CONFIGURE_DEPENDS ${baremetal_support_folder}/${baremetal_library}_*.c)
add_library(baremetal_support OBJECT ${baremetal_sources})
target_link_options(baremetal_support INTERFACE ${baremetal_link_options})
# A change to the row configures the build again, since the toolchain reads it then.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${BRACKET_REPORT_PLATFORM_FILE})

function(baremetal_link_programs folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      # As properties, whichever form of target_link_libraries the target's own folder uses.
      set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES baremetal_support)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${baremetal_link_inputs})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS folders)
    baremetal_link_programs(${subfolder})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL baremetal_link_programs
               ${CMAKE_SOURCE_DIR})
