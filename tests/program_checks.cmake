# SPDX-License-Identifier: MIT
# Runs the built program as a user does and checks how it ends, with nothing but CMake and sh:
#   cmake -Dunder_test=FILE -Dcheck=CHECK -P program_checks.cmake
# FILE sets `program`, `emulator` (empty for a native build), `kept_report` (empty where no report
# is kept for the C library), `run_bound` (seconds), `reason_EIO`, `reason_ENOSPC`, `reason_EBADF`
# and `reason_EPIPE` (the C library's words for each error, empty where they are not known, or
# "<none>" where the failure has no error number, so the program gives no reason),
# `sigpipe_ends` (whether a write to a pipe with no reader ends the program by SIGPIPE), `strace`
# and `script` (empty where they are not used), `emulator_logs_calls` (whether the emulator is
# qemu-user, whose -strace log names the program's own calls), `positive_close_fails` (whether
# the C library's fclose fails, with errno left alone, when close returns a positive number, as
# glibc's does), `wasi_fault` (the WebAssembly fault runner, or empty), and `expected_program`
# (what the platform says its programs are), `readelf`, `objdump` and `expected_link` (how
# configuring said the program is linked).
# CHECK is one of
#   report               exit status 0, nothing on standard error, and the kept report's bytes;
#   arguments_and_input  the same, given arguments, environment variables, and standard input
#                        that waits in a pipe left open and must stay unread;
#   full_device          standard output on /dev/full: exit status 1 and one line with the reason;
#   closed               standard output closed: the same, "Bad file descriptor";
#   reader_gone          standard output a pipe with no reader: ended by SIGPIPE (status 141 in
#                        sh) and no message, or, where the runtime ignores SIGPIPE (Node.js),
#                        exit status 1 and the reason;
#   write_faults         into a file, through strace (under qemu too) or through the WebAssembly
#                        fault runner: each write to standard output failed with EIO alone, and
#                        with ENOSPC alone (strace) or with every write after it (the runner);
#                        its close failed with EIO and with ENOSPC; each write's EIO followed by
#                        the close's ENOSPC; and, where the C library allows it, a close that
#                        fails with no error number: exit status 1 and the first error's reason
#                        (or the line without a reason) every time, never 0;
#   terminal_write_faults  onto a terminal, through strace, each write failed with EIO and the
#                        close with EIO and with ENOSPC: exit status 1 and the reason;
#   machine              the program's headers say what `expected_program` says: for ELF its
#                        class, byte order, machine and an ABI flag, for Windows its file format,
#                        for WebAssembly its version;
#   link                 an ELF program's headers show the link `expected_link` names, as
#                        tools/check_helpers.sh reads them: dynamic, static-pie or static.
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
  # WASI's error numbers, which the runner gives in place of a write or a close.
  set(numbers_EIO 29)
  set(numbers_ENOSPC 51)
  # Runs the program with the runner's `faults`; exit status 3 says one of them was not put in.
  macro(run_faulted)
    execute_process(COMMAND ${wasi_fault} ${program} ${ARGN} OUTPUT_FILE ${work}/out
                    ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT ${run_bound})
  endmacro()
  # Each fd_write on descriptor 1 (the last is the final flush): failed with EIO alone, the writes
  # after it let through; failed with ENOSPC, and every write after it too, as a full disk stays
  # full; and failed with EIO before an fd_close that fails with ENOSPC, where the first error is
  # the reason.
  set(writes 0)
  set(runs 0)
  foreach(call RANGE 1 1000)
    run_faulted(write:${call}:${numbers_EIO})
    if(status STREQUAL "3")
      break()
    endif()
    set(fault "EIO in fd_write ${call} of descriptor 1 alone")
    expect_write_failure("${status}" "${err}" "${reason_EIO}")
    run_faulted(write:${call}+:${numbers_ENOSPC})
    set(fault "ENOSPC in fd_write ${call} of descriptor 1 and in every one after it")
    expect_write_failure("${status}" "${err}" "${reason_ENOSPC}")
    run_faulted(write:${call}:${numbers_EIO} close:${numbers_ENOSPC})
    set(fault "EIO in fd_write ${call} of descriptor 1 and ENOSPC in its fd_close")
    expect_write_failure("${status}" "${err}" "${reason_EIO}")
    set(writes ${call})
    math(EXPR runs "${runs} + 3")
  endforeach()
  unset(fault)
  # One write would leave no good write after a failed one.
  if(writes LESS 2)
    fail("the program wrote to descriptor 1 ${writes} times, so no write after a failed one was "
         "tried")
  endif()
  foreach(error EIO ENOSPC)
    run_faulted(close:${numbers_${error}})
    set(fault "${error} in fd_close of descriptor 1")
    expect_write_failure("${status}" "${err}" "${reason_${error}}")
    math(EXPR runs "${runs} + 1")
  endforeach()
  message(STATUS "faults in each of ${writes} fd_writes and in the fd_close each gave exit status 1 "
                 "and the first reason, in ${runs} runs")
elseif(check MATCHES "^(terminal_)?write_faults$")
  if(check STREQUAL "write_faults")
    set(destination file)
  else()
    set(destination terminal)
  endif()
  # Runs a command into a file or onto a terminal (through script, which puts its command on a new
  # pseudo-terminal), and leaves its exit status and standard error in `work`.
  function(run_to_destination)
    file(REMOVE ${work}/status ${work}/err)
    if(destination STREQUAL "file")
      execute_process(COMMAND ${ARGN} OUTPUT_FILE ${work}/out ERROR_FILE ${work}/err
                      RESULT_VARIABLE status TIMEOUT ${run_bound})
      file(WRITE ${work}/status "${status}\n")
    else()
      list(JOIN ARGN "' '" words)
      execute_process(
        COMMAND ${script} -qec "'${words}' 2>'${work}/err'; echo $? >'${work}/status'" /dev/null
        INPUT_FILE /dev/null OUTPUT_FILE ${work}/out TIMEOUT ${run_bound})
    endif()
  endfunction()
  # Runs the program under strace, whose options before the program are `filter`. -f follows every
  # thread, since qemu makes the program's calls in a thread of its own; -s 0 keeps the report's
  # brackets, which CMake's lists would take for their own, out of the trace.
  function(run_traced filter)
    run_to_destination(${strace} -f -qq -s 0 -o ${work}/trace ${filter} ${emulator} ${program})
  endfunction()
  # Runs the program under strace with `filter` and expects exit status 1 and `reason`, or the
  # line without a reason where `reason` is "none".
  function(expect_traced_failure filter reason)
    run_traced("${filter}")
    # Each fault must have gone into a call on descriptor 1, and none elsewhere.
    file(STRINGS ${work}/trace injected REGEX "INJECTED")
    string(REGEX MATCHALL "inject=" wanted "${filter}")
    list(LENGTH injected injected_count)
    list(LENGTH wanted wanted_count)
    foreach(call IN LISTS injected)
      if(NOT call MATCHES "^[0-9]+ +(write|close)\\(1[,)]")
        fail("strace put the fault into another call than one on standard output: ${call}")
      endif()
    endforeach()
    if(NOT injected_count EQUAL wanted_count)
      fail("strace put in ${injected_count} of ${wanted_count} faults:\n${injected}")
    endif()
    file(STRINGS ${work}/status status)
    file(READ ${work}/err err)
    if(reason STREQUAL "none")
      expect_status("${status}" 1)
      string(REPLACE "\r\n" "\n" err "${err}")
      set(expected "bracket_report: the report could not be written\n")
      if(NOT err STREQUAL expected)
        fail("standard error should be the one line\n  ${expected}but it is\n  ${err}")
      endif()
    else()
      expect_write_failure("${status}" "${err}" "${reason}")
    endif()
  endfunction()

  # A clean run names the calls on descriptor 1, each as NAME:SIZE:ORDINAL, where ORDINAL counts
  # the calls of its name in its thread, as strace's `when` does.
  run_traced("-e;trace=write,close")
  file(STRINGS ${work}/status status)
  if(NOT status STREQUAL "0")
    file(READ ${work}/err err)
    fail("the run under strace with no fault ended with status \"${status}\":\n${err}")
  endif()
  file(STRINGS ${work}/trace calls REGEX "^[0-9]+ +(write|close)\\(")
  set(traced_calls "")
  foreach(call IN LISTS calls)
    string(REGEX MATCH "^([0-9]+) +(write|close)\\(([0-9]+)(, [^,]*, ([0-9]+))?" call "${call}")
    set(name ${CMAKE_MATCH_2})
    set(size "")
    if(name STREQUAL "write")
      set(size ${CMAKE_MATCH_5})
    endif()
    set(counter count_${CMAKE_MATCH_1}_${name})
    if(NOT DEFINED ${counter})
      set(${counter} 0)
    endif()
    math(EXPR ${counter} "${${counter}} + 1")
    if(CMAKE_MATCH_3 STREQUAL "1")
      list(APPEND traced_calls ${name}:${size}:${${counter}})
    endif()
  endforeach()
  # The program's own calls, as NAME:SIZE. Under qemu, which may make calls of its own, they are
  # those its log (-strace) shows the program making; else every call is the program's.
  set(program_calls "")
  if(emulator_logs_calls)
    run_to_destination(${emulator} -strace -D ${work}/emulator_log ${program})
    file(STRINGS ${work}/status status)
    expect_status("${status}" 0)
    file(STRINGS ${work}/emulator_log logged REGEX "^[0-9]+ (write|close)\\(1[,)]")
    foreach(call IN LISTS logged)
      string(REGEX MATCH "^[0-9]+ (write|close)\\(1(,[^,]*,([0-9]+))?\\)" call "${call}")
      set(size "")
      if(CMAKE_MATCH_1 STREQUAL "write")
        set(size ${CMAKE_MATCH_3})
      endif()
      list(APPEND program_calls ${CMAKE_MATCH_1}:${size})
    endforeach()
  else()
    list(TRANSFORM traced_calls REPLACE ":[0-9]+$" "" OUTPUT_VARIABLE program_calls)
  endif()
  # The traced calls that are the program's, in order, are faulted; the others are left alone.
  set(faults "")
  set(others "")
  set(matched 0)
  list(LENGTH program_calls program_call_count)
  foreach(call IN LISTS traced_calls)
    if(matched LESS program_call_count)
      list(GET program_calls ${matched} wanted)
      string(REGEX REPLACE ":[0-9]+$" "" named "${call}")
      if(named STREQUAL wanted)
        list(APPEND faults ${call})
        math(EXPR matched "${matched} + 1")
        continue()
      endif()
    endif()
    list(APPEND others ${call})
  endforeach()
  if(matched LESS program_call_count)
    fail("strace saw ${matched} of the program's ${program_call_count} calls on standard output "
         "(${program_calls}) among its calls on descriptor 1 (${traced_calls})")
  endif()
  if(others)
    message(STATUS "the emulator's own calls on descriptor 1, left alone: ${others}")
  endif()
  if(NOT faults MATCHES "(^|;)write:")
    fail("strace saw no write to standard output onto a ${destination}")
  endif()
  string(REGEX MATCH "(^|;)close::([0-9]+)" close "${faults}")
  if(NOT close)
    fail("the program did not close its standard output onto a ${destination}, so an error that "
         "only closing reports would be lost")
  endif()
  set(close_ordinal ${CMAKE_MATCH_2})

  set(runs 0)
  foreach(call IN LISTS faults)
    string(REGEX MATCH "^([a-z]+):[0-9]*:([0-9]+)$" call "${call}")
    set(name ${CMAKE_MATCH_1})
    set(ordinal ${CMAKE_MATCH_2})
    # A terminal that fails mid-report gives EIO, which is tried at each of its many writes.
    set(errors EIO ENOSPC)
    if(destination STREQUAL "terminal" AND name STREQUAL "write")
      set(errors EIO)
    endif()
    foreach(error IN LISTS errors)
      set(fault "${error} in ${name} ${ordinal} of standard output onto a ${destination}")
      expect_traced_failure("-e;trace=${name};-e;inject=${name}:error=${error}:when=${ordinal}"
                            "${reason_${error}}")
      math(EXPR runs "${runs} + 1")
    endforeach()
    # The first error is the reason, though closing fails too.
    if(destination STREQUAL "file" AND name STREQUAL "write")
      set(fault "EIO in write ${ordinal} and ENOSPC in close ${close_ordinal} of standard output")
      expect_traced_failure(
        "-e;trace=write,close;-e;inject=write:error=EIO:when=${ordinal};-e;inject=close:error=ENOSPC:when=${close_ordinal}"
        "${reason_EIO}")
      math(EXPR runs "${runs} + 1")
    endif()
  endforeach()
  # A close that returns a positive number, which strace can make it do, fails glibc's fclose
  # and leaves errno alone: a failure with no reason to give.
  if(destination STREQUAL "file" AND positive_close_fails)
    set(fault "close ${close_ordinal} of standard output returning 1")
    expect_traced_failure("-e;trace=close;-e;inject=close:retval=1:when=${close_ordinal}" none)
    math(EXPR runs "${runs} + 1")
  endif()
  list(LENGTH faults calls)
  math(EXPR writes "${calls} - 1")
  message(STATUS "faults in each of the program's ${writes} writes to standard output onto a "
                 "${destination} and in its close each gave exit status 1 and the first reason, in "
                 "${runs} runs")
elseif(check STREQUAL "link")
  # Read as the package checks read it (tools/check_helpers.sh).
  execute_process(COMMAND sh -c [[. "$1" && elf_link "$2" "$3"]] sh
                          ${CMAKE_CURRENT_LIST_DIR}/../tools/check_helpers.sh ${readelf} ${program}
                  OUTPUT_VARIABLE read_link OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT read_link STREQUAL expected_link)
    fail("${program} is linked ${read_link}, but configuring named its link ${expected_link}")
  endif()
  message(STATUS "${program}: linked ${read_link}, as configuring said")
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
