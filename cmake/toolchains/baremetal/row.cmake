# SPDX-License-Identifier: MIT
# Reads a bare-metal platform's row, the vendor entry of its presets file FILE, for its toolchain
# and for tools/platforms.cmake, and sets in the caller's scope:
#   baremetal_report, _library, _cpu, _board, _emulator, _memory_code, _memory_code_size,
#   _memory_data, _memory_data_size, and _hardware (a board one can buy, or nothing)
#                              the row's fields;
#   baremetal_emulator_words   the emulator's words before `-kernel PROGRAM`: the board, the
#                              processor, the row's own words and semihosting;
#   baremetal_start_code       the start code of ours for the C library (LIBRARY_start.c beside
#                              this file), or nothing where the C library's own serves.
# It stops, naming the file and the field, on a row that lacks one.
set(baremetal_row_folder ${CMAKE_CURRENT_LIST_DIR})
macro(baremetal_row file)
  file(READ ${file} baremetal_presets)
  string(JSON baremetal_row_json GET "${baremetal_presets}" vendor bracket_report)
  foreach(baremetal_field report library cpu board emulator memory.code memory.code_size memory.data
                          memory.data_size emulator_words)
    string(REPLACE "." ";" baremetal_path ${baremetal_field})
    string(JSON baremetal_value ERROR_VARIABLE baremetal_missing
           GET "${baremetal_row_json}" ${baremetal_path})
    if(baremetal_missing)
      message(FATAL_ERROR "${file} does not give \"${baremetal_field}\" in its row.")
    endif()
    string(REPLACE "." "_" baremetal_name ${baremetal_field})
    set(baremetal_${baremetal_name} "${baremetal_value}")
  endforeach()
  string(JSON baremetal_hardware ERROR_VARIABLE baremetal_missing
         GET "${baremetal_row_json}" hardware)
  if(baremetal_missing)
    set(baremetal_hardware "")
  endif()
  string(JSON baremetal_count LENGTH "${baremetal_emulator_words}")
  set(baremetal_row_words ${baremetal_emulator_words})
  set(baremetal_emulator_words -M ${baremetal_board} -cpu ${baremetal_cpu})
  if(baremetal_count GREATER 0)
    math(EXPR baremetal_last "${baremetal_count} - 1")
    foreach(baremetal_index RANGE ${baremetal_last})
      string(JSON baremetal_word GET "${baremetal_row_words}" ${baremetal_index})
      list(APPEND baremetal_emulator_words ${baremetal_word})
    endforeach()
  endif()
  list(APPEND baremetal_emulator_words -semihosting-config enable=on,target=native)
  set(baremetal_start_code ${baremetal_row_folder}/${baremetal_library}_start.c)
  if(NOT EXISTS ${baremetal_start_code})
    set(baremetal_start_code "")
  endif()
endmacro()
