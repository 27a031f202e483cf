# SPDX-License-Identifier: MIT
# Runs the built program as a user does and checks how it ends, with nothing but CMake and sh:
#   cmake -Dunder_test=FILE -Dcheck=CHECK -P program_checks.cmake
# FILE sets `program`, `emulator` (empty for a native build), `kept_report` (empty where no report
# is kept for the C library), `run_bound` (seconds), `reason_EIO`, `reason_ENOSPC`, `reason_EBADF`
# and `reason_EPIPE` (the C library's words for each error, empty where they are not known, or
# "<none>" where the failure has no error number, so the program gives no reason),
# `sigpipe_ends` (whether a write to a pipe with no reader ends the program by SIGPIPE), `strace`
# (empty where strace is not used), `wasi_fault` (the WebAssembly fault runner, or empty), and
# `expected_program` (what the platform says its programs are), `readelf` and `objdump`.
# CHECK is one of
#   report               exit status 0, nothing on standard error, and the kept report's bytes;
#   arguments_and_input  the same, given arguments, environment variables, and standard input
#                        that waits in a pipe left open and must stay unread;
#   full_device          standard output on /dev/full: exit status 1 and one line with the reason;
#   closed               standard output closed: the same, "Bad file descriptor";
#   reader_gone          standard output a pipe with no reader: ended by SIGPIPE (status 141 in
#                        sh) and no message, or, where the runtime ignores SIGPIPE (Node.js),
#                        exit status 1 and the reason;
#   write_faults         each write to standard output, and its close, failed in turn with EIO
#                        and ENOSPC (through strace, or through the WebAssembly fault runner),
#                        into a file and, with strace, onto a terminal (each write there with
#                        EIO): exit status 1 and the reason every time, never 0;
#   machine              the program's headers say what `expected_program` says: for ELF its
#                        class, byte order, machine and an ABI flag, for Windows its file format,
#                        for WebAssembly its version.
include(${under_test})
set(command ${emulator} ${program})

# A check that puts a fault in names it in `fault`.
function(fail)
  string(CONCAT message ${ARGN})
  if(DEFINED fault)
    set(message "with ${fault}: ${message}")
  endif()
  message(FATAL_ERROR "${message}")
endfunction()

# The program ended by a signal or a timeout has a status that is not a number.
function(expect_status status expected)
  if(NOT status STREQUAL expected)
    fail("the program ended with status \"${status}\", not ${expected}")
  endif()
endfunction()

# Exit status 1 and exactly one line on standard error that gives `reason`, any reason where
# `reason` is empty, or none where it is "<none>".
function(expect_write_failure status err reason)
  expect_status("${status}" 1)
  string(REPLACE "\r\n" "\n" err "${err}")
  set(start "bracket_report: the report could not be written: ")
  if(reason STREQUAL "<none>")
    set(expected "bracket_report: the report could not be written\n")
    if(err STREQUAL expected)
      return()
    endif()
  elseif(reason STREQUAL "")
    string(LENGTH "${start}" start_size)
    string(SUBSTRING "${err}" 0 ${start_size} err_start)
    string(SUBSTRING "${err}" ${start_size} -1 given)
    if(err_start STREQUAL start AND given MATCHES "^[^ \n][^\n]*\n$")
      return()
    endif()
    set(expected "${start}<a reason>\n")
  else()
    set(expected "${start}${reason}\n")
    if(err STREQUAL expected)
      return()
    endif()
  endif()
  fail("standard error should be the one line\n  ${expected}but it is\n  ${err}")
endfunction()

# The report printed, compared with the kept one, or, where none is kept, checked for its shape.
function(expect_report printed)
  file(READ ${printed} report)
  if(kept_report STREQUAL "")
    string(REGEX REPLACE "([0-9] [](){}[]+\n[OX]\n)+" "" rest "${report}")
    string(LENGTH "${report}" size)
    if(size EQUAL 0 OR NOT rest STREQUAL "")
      fail("the report is empty, or holds something other than index lines and verdicts: "
           "${rest}")
    endif()
    message(STATUS "no report is kept for this C library; the program printed ${size} bytes")
    return()
  endif()
  file(READ ${kept_report} kept)
  if(NOT report STREQUAL kept)
    file(SIZE ${printed} printed_size)
    file(SIZE ${kept_report} kept_size)
    fail("the report (${printed_size} bytes, in ${printed}) differs from ${kept_report} "
         "(${kept_size} bytes)")
  endif()
endfunction()

set(work ${CMAKE_CURRENT_BINARY_DIR}/${check})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

if(check STREQUAL "report")
  file(WRITE ${work}/input "")
  execute_process(COMMAND ${command} INPUT_FILE ${work}/input OUTPUT_FILE ${work}/out
                  ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT ${run_bound})
  if(NOT err STREQUAL "")
    fail("the program wrote to standard error:\n${err}")
  endif()
  expect_status("${status}" 0)
  expect_report(${work}/out)
elseif(check STREQUAL "arguments_and_input")
  # The input waits in a pipe whose write end the shell keeps open, so a program that read it to
  # its end would wait for more; afterwards the shell reads, without waiting, what is left. The
  # pipe is made in the system's temporary folder, which is no network or FUSE file system.
  set(input "7\nOOOOO\n")
  string(LENGTH "${input}" input_size)
  execute_process(
    COMMAND sh -c [[
      folder=$(mktemp -d) && mkfifo "$folder/input" && exec 3<>"$folder/input" || exit 99
      rm -r "$folder"
      input=$1; shift
      printf '%s' "$input" >&3
      status=0
      env BRACKET_REPORT=1 LC_ALL=C.UTF-8 SEED=7 "$@" --help -n 3 seed=7 <&3 3<&- || status=$?
      left=$(dd bs=64 count=1 iflag=nonblock <&3 2>/dev/null | wc -c)
      echo "$status $left" >&2
    ]] sh "${input}" ${command}
    OUTPUT_FILE ${work}/out ERROR_VARIABLE err RESULT_VARIABLE shell_status TIMEOUT ${run_bound})
  if(NOT err MATCHES "^([0-9]+) ([0-9]+)\n$")
    fail("the shell ended with \"${shell_status}\", and the program wrote to standard error or "
         "did not end:\n${err}")
  endif()
  expect_status("${CMAKE_MATCH_1}" 0)
  if(NOT CMAKE_MATCH_2 EQUAL input_size)
    fail("the program read its standard input: ${CMAKE_MATCH_2} of ${input_size} bytes are left")
  endif()
  expect_report(${work}/out)
elseif(check STREQUAL "full_device")
  execute_process(COMMAND ${command} OUTPUT_FILE /dev/full ERROR_VARIABLE err
                  RESULT_VARIABLE status TIMEOUT ${run_bound})
  expect_write_failure("${status}" "${err}" "${reason_ENOSPC}")
elseif(check STREQUAL "closed")
  execute_process(COMMAND sh -c [[exec "$@" >&-]] sh ${command} ERROR_VARIABLE err
                  RESULT_VARIABLE status TIMEOUT ${run_bound})
  expect_write_failure("${status}" "${err}" "${reason_EBADF}")
elseif(check STREQUAL "reader_gone")
  # The pipe's read end is closed before the program starts: its first write finds no reader.
  execute_process(
    COMMAND sh -c [[
      folder=$(mktemp -d) && mkfifo "$folder/pipe" || exit 99
      exec 3<>"$folder/pipe" && exec 4>"$folder/pipe" && exec 3<&- || exit 99
      rm -r "$folder"
      status=0
      "$@" >&4 4>&- || status=$?
      echo "status $status"
    ]] sh ${command}
    OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${run_bound})
  if(NOT out MATCHES "^status ([0-9]+)\n$")
    fail("the shell could not run the program: ${out}${err}")
  endif()
  if(NOT sigpipe_ends)
    expect_write_failure("${CMAKE_MATCH_1}" "${err}" "${reason_EPIPE}")
  else()
    expect_status("${CMAKE_MATCH_1}" 141)
    if(NOT err STREQUAL "")
      fail("the program wrote to standard error:\n${err}")
    endif()
  endif()
elseif(check STREQUAL "write_faults" AND wasi_fault)
  # Each fd_write on descriptor 1, the last (the final flush) included, then its fd_close.
  set(numbers_EIO 29)
  set(numbers_ENOSPC 51)
  set(tried 0)
  foreach(call RANGE 1 1000)
    foreach(error EIO ENOSPC)
      execute_process(COMMAND ${wasi_fault} ${call} ${numbers_${error}} ${program}
                      OUTPUT_FILE ${work}/out ERROR_VARIABLE err RESULT_VARIABLE status
                      TIMEOUT ${run_bound})
      if(status STREQUAL "3")
        break()
      endif()
      set(fault "${error} in fd_write ${call} of descriptor 1")
      expect_write_failure("${status}" "${err}" "${reason_${error}}")
      math(EXPR tried "${tried} + 1")
    endforeach()
    if(status STREQUAL "3")
      break()
    endif()
  endforeach()
  foreach(error EIO ENOSPC)
    execute_process(COMMAND ${wasi_fault} close ${numbers_${error}} ${program}
                    OUTPUT_FILE ${work}/out ERROR_VARIABLE err RESULT_VARIABLE status
                    TIMEOUT ${run_bound})
    set(fault "${error} in fd_close of descriptor 1")
    expect_write_failure("${status}" "${err}" "${reason_${error}}")
  endforeach()
  if(tried LESS 4)
    fail("only ${tried} faults were put into the program's writes")
  endif()
  message(STATUS "${tried} write faults and 2 close faults each gave exit status 1 and the reason")
elseif(check STREQUAL "write_faults")
  # Runs the program under strace, into a file or onto a terminal (through script, which puts its
  # command on a new pseudo-terminal), and leaves its exit status and standard error in `work`.
  # `filter` is strace's options before the program.
  function(run_traced destination filter)
    set(traced ${strace} -qq -o ${work}/trace ${filter} ${program})
    file(REMOVE ${work}/status ${work}/err)
    if(destination STREQUAL "file")
      execute_process(COMMAND ${traced} OUTPUT_FILE ${work}/out ERROR_FILE ${work}/err
                      RESULT_VARIABLE status TIMEOUT ${run_bound})
      file(WRITE ${work}/status "${status}\n")
    else()
      list(JOIN traced "' '" words)
      execute_process(
        COMMAND script -qec "'${words}' 2>'${work}/err'; echo $? >'${work}/status'" /dev/null
        INPUT_FILE /dev/null OUTPUT_FILE ${work}/out TIMEOUT ${run_bound})
    endif()
  endfunction()

  set(tried 0)
  foreach(destination file terminal)
    # A clean run names the calls on descriptor 1, each by its ordinal among the calls of its name.
    run_traced(${destination} "-s;0;-e;trace=write,close")
    file(STRINGS ${work}/status status)
    expect_status("${status}" 0)
    file(STRINGS ${work}/trace calls REGEX "^(write|close)\\(")
    set(count_write 0)
    set(count_close 0)
    set(faults "")
    foreach(call IN LISTS calls)
      string(REGEX MATCH "^(write|close)\\(([0-9]+)" call "${call}")
      math(EXPR count_${CMAKE_MATCH_1} "${count_${CMAKE_MATCH_1}} + 1")
      if(CMAKE_MATCH_2 STREQUAL "1")
        list(APPEND faults ${CMAKE_MATCH_1}:${count_${CMAKE_MATCH_1}})
      endif()
    endforeach()
    if(NOT faults MATCHES "write:")
      fail("strace saw no write to standard output onto a ${destination}")
    endif()
    if(NOT faults MATCHES "close:")
      fail("the program did not close its standard output onto a ${destination}, so an error "
           "that only closing reports would be lost")
    endif()
    foreach(fault IN LISTS faults)
      string(REPLACE ":" ";" fault ${fault})
      list(GET fault 0 name)
      list(GET fault 1 ordinal)
      # A terminal that fails mid-report gives EIO, which is tried at each of its many writes.
      set(errors EIO ENOSPC)
      if(destination STREQUAL "terminal" AND name STREQUAL "write")
        set(errors EIO)
      endif()
      foreach(error IN LISTS errors)
        run_traced(${destination} "-e;trace=${name};-e;inject=${name}:error=${error}:when=${ordinal}")
        file(STRINGS ${work}/status status)
        file(READ ${work}/err err)
        set(fault "${error} in ${name} ${ordinal} of standard output onto a ${destination}")
        expect_write_failure("${status}" "${err}" "${reason_${error}}")
        math(EXPR tried "${tried} + 1")
      endforeach()
    endforeach()
  endforeach()
  message(STATUS "${tried} faults in writes and closes each gave exit status 1 and the reason")
elseif(check STREQUAL "machine")
  list(GET expected_program 0 format)
  if(format STREQUAL "ELF")
    list(GET expected_program 1 class)
    list(GET expected_program 2 byte_order)
    list(GET expected_program 3 machine)
    set(flag "")
    list(LENGTH expected_program fields)
    if(fields GREATER 4)
      list(GET expected_program 4 flag)
    endif()
    execute_process(COMMAND ${readelf} -h ${program} OUTPUT_VARIABLE header
                    RESULT_VARIABLE status COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "Class: +([^\n]*)" ignored "${header}")
    set(read_class "${CMAKE_MATCH_1}")
    string(REGEX MATCH "Data: +[^,]*, ([a-z]+) endian" ignored "${header}")
    set(read_byte_order "${CMAKE_MATCH_1}")
    string(REGEX MATCH "Machine: +([^\n]*)" ignored "${header}")
    set(read_machine "${CMAKE_MATCH_1}")
    string(REGEX MATCH "Flags: +([^\n]*)" ignored "${header}")
    set(read_flags "${CMAKE_MATCH_1}")
    string(FIND "${read_flags}" "${flag}" flag_at)
    if(NOT read_class STREQUAL class OR NOT read_byte_order STREQUAL byte_order OR
       NOT read_machine STREQUAL machine OR flag_at EQUAL -1)
      fail("${program} is ${read_class}, ${read_byte_order}-endian, for ${read_machine}, with "
           "the flags \"${read_flags}\"; its platform says ${class}, ${byte_order}-endian, for "
           "${machine}, with \"${flag}\"")
    endif()
    message(STATUS "${program}: ${read_class}, ${read_byte_order}-endian, ${read_machine}")
  elseif(format STREQUAL "PE")
    list(GET expected_program 1 file_format)
    execute_process(COMMAND ${objdump} -f ${program} OUTPUT_VARIABLE header
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT header MATCHES "file format ${file_format}\n")
      fail("${program} is not of the file format ${file_format}:\n${header}")
    endif()
    message(STATUS "${program}: ${file_format}")
  elseif(format STREQUAL "WASM")
    list(GET expected_program 1 version)
    file(READ ${program} magic LIMIT 8 HEX)
    # "\0asm", then the version as a 32-bit little-endian number.
    math(EXPR version_bytes "${version}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" version_hex "${version_bytes}")
    string(LENGTH "${version_hex}" digits)
    if(digits LESS 2)
      set(version_hex "0${version_hex}")
    endif()
    if(NOT magic STREQUAL "0061736d${version_hex}000000")
      fail("${program} is not a WebAssembly module of version ${version}: it starts ${magic}")
    endif()
    message(STATUS "${program}: a WebAssembly module of version ${version}")
  else()
    fail("no kind of program is named \"${format}\"")
  endif()
else()
  fail("no check is named \"${check}\"")
endif()
