# SPDX-License-Identifier: MIT
# Runs the built program as a user does and checks how it ends, with nothing but CMake and sh:
#   cmake -Dunder_test=FILE -Dcheck=CHECK -P program_checks.cmake
# FILE sets `program`, `emulator` (empty for a native build), `kept_report` (empty where no report
# is kept for the C library), `run_bound` (seconds), `reason_EIO`, `reason_ENOSPC`, `reason_EBADF`
# and `reason_EPIPE` (the C library's words for each error, empty where they are not known, or
# "<none>" where the failure has no error number, so the program gives no reason),
# `sigpipe_ends` (whether a write to a pipe with no reader ends the program by SIGPIPE), `strace`
# and `script` (empty where they are not used), `emulator_logs_calls` (whether the emulator is
# qemu-user, whose -strace log names the program's own calls), `host_side_faults` (whether the
# faults go into the host's writes to the destination file, as qemu-system-arm makes them for a
# bare-metal program's semihosting writes, strace -P naming the file), `positive_close_fails` (whether
# the C library's fclose fails, with errno left alone, when close returns a positive number, as
# glibc's does), `wasi_fault` (the WebAssembly fault runner, or empty), `failure_message`,
# `failure_reason_separator` and `failure_status` (how the program ends when the report could not
# be written, from cmake/failure_message.cmake), and `expected_program` (what the platform says
# its programs are), `readelf`, `objdump` and `expected_link` (how configuring said the program is
# linked), and `host_cc` (the host's C compiler, for the short writes' shim).
# CHECK is one of
#   report               exit status 0, nothing on standard error, and the kept report's bytes;
#   arguments_and_input  the same, given arguments, environment variables, and standard input
#                        that waits in a pipe left open and must stay unread;
#   full_device          standard output on /dev/full: exit status 1 and one line with the reason,
#                        in the words written here, the one check that pins them;
#   closed               standard output closed: the same, "Bad file descriptor";
#   reader_gone          standard output a pipe with no reader: ended by SIGPIPE (status 141 in
#                        sh) and no message, or, where the runtime ignores SIGPIPE (Node.js),
#                        exit status 1 and the reason; and standard error such a pipe, with
#                        standard output on /dev/full: ended by SIGPIPE, or exit status 1;
#   write_faults         into a file, through strace (under qemu-user too, and into qemu-system-arm's
#                        writes to the file on bare metal, where no close reaches the host and
#                        only the writes are faulted) or through the WebAssembly
#                        fault runner: each write to standard output failed with EIO alone (the
#                        writes after it let through, the close failing too under strace), and
#                        with ENOSPC alone (strace) or with every write after it (the runner);
#                        its close failed with EIO and with ENOSPC; and, where the C library
#                        allows it, a close that fails with no error number: exit status 1 and
#                        the first error's reason (or the line without a reason) every time,
#                        never 0, the file the report's beginning, and no call on standard output
#                        after a failed write (strace); and, under strace, the first write
#                        returning 0 a hundred times, which glibc's stream retries (exit status
#                        0 and the whole report); through the runner, no fd_close of standard
#                        output after a failed write;
#   terminal_hangup      a pseudo-terminal that hangs up while the program waits to write to it
#                        (tests/hang_up.pl): as its standard output alone, the failure's status
#                        and line with the reason; as the controlling terminal of the program's
#                        own session too, ended by SIGHUP (status 129 in sh), silently;
#   terminal_write_faults  onto a terminal, through strace (under qemu-user too) or through the
#                        WebAssembly fault runner, the first, the second, a middle and
#                        the last write failed with EIO, the close failing too, and the close with
#                        EIO and with ENOSPC: exit status 1, the reason and the report's
#                        beginning;
#   short_writes         bare metal: the emulator's writes made short by tests/short_write.c,
#                        built with `host_cc`: 7 bytes a write gives the whole report; a host that
#                        takes nothing from the start, or after 1,000 bytes, gives the failure and
#                        the report's beginning;
#   signals              bare metal: the program blocked on a full pipe of 4 KiB, and a hang-up, an
#                        interrupt and a termination sent to the emulator's command (qemu's
#                        launcher, cmake/toolchains/baremetal/run_semihosting.sh): the status is
#                        128+N in sh, never qemu's 0, and the pipe holds the report's beginning;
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

# The program ended with status `expected` and wrote nothing to standard error.
function(expect_quiet_end status expected err)
  if(NOT err STREQUAL "")
    fail("the program wrote to standard error:\n${err}")
  endif()
  expect_status("${status}" ${expected})
endfunction()

# The failure's exit status and exactly one line on standard error that gives `reason`, any
# reason where `reason` is empty, or none where it is "<none>".
function(expect_write_failure status err reason)
  expect_status("${status}" ${failure_status})
  string(REPLACE "\r\n" "\n" err "${err}")
  set(start "${failure_message}${failure_reason_separator}")
  if(reason STREQUAL "<none>")
    set(expected "${failure_message}\n")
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

# What a file or terminal holds, with a terminal's "\r\n" read as "\n".
function(read_printed printed variable)
  file(READ ${printed} text)
  if(destination STREQUAL "terminal")
    string(REPLACE "\r\n" "\n" text "${text}")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# After a fault the destination must hold the report's beginning and nothing else: what `printed`
# holds is compared whole with the first `bytes` bytes of `reference` (the report), or, where
# `bytes` is empty, with as many as it holds, fewer than the whole report.
function(expect_beginning printed bytes)
  read_printed(${printed} text)
  string(LENGTH "${text}" size)
  string(LENGTH "${reference}" whole)
  if(bytes STREQUAL "")
    set(bytes ${size})
    if(size EQUAL whole)
      fail("the whole report, ${whole} bytes, was written, yet the program failed")
    endif()
  endif()
  if(size GREATER whole)
    fail("the ${destination} holds ${size} bytes, more than the report's ${whole}")
  endif()
  string(SUBSTRING "${reference}" 0 ${bytes} beginning)
  if(NOT text STREQUAL beginning)
    file(WRITE ${work}/beginning "${beginning}")
    fail("the ${destination} (${size} bytes, in ${printed}) is not the report's first ${bytes} "
         "bytes (in ${work}/beginning)")
  endif()
endfunction()

set(work ${CMAKE_CURRENT_BINARY_DIR}/${check})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

if(check STREQUAL "report")
  file(WRITE ${work}/input "")
  execute_process(COMMAND ${command} INPUT_FILE ${work}/input OUTPUT_FILE ${work}/out
                  ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT ${run_bound})
  expect_quiet_end("${status}" 0 "${err}")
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
  # The words and the status, pinned: every other check reads them from
  # cmake/failure_message.cmake, so a change there fails here alone, and the documents that give
  # the exit statuses (packaging/exit_status.cmake) are to follow it.
  set(failure_message "bracket_report: the report could not be written")
  set(failure_reason_separator ": ")
  set(failure_status 1)
  execute_process(COMMAND ${command} OUTPUT_FILE /dev/full ERROR_VARIABLE err
                  RESULT_VARIABLE status TIMEOUT ${run_bound})
  expect_write_failure("${status}" "${err}" "${reason_ENOSPC}")
elseif(check STREQUAL "closed")
  execute_process(COMMAND sh -c [[exec "$@" >&-]] sh ${command} ERROR_VARIABLE err
                  RESULT_VARIABLE status TIMEOUT ${run_bound})
  expect_write_failure("${status}" "${err}" "${reason_EBADF}")
elseif(check STREQUAL "reader_gone")
  # The pipe's read end is closed before the program starts: its first write to the pipe finds no
  # reader. The pipe is standard output, or standard error while standard output is /dev/full, so
  # that the line that tells of the failure finds no reader.
  function(run_with_reader_gone stream)
    execute_process(
      COMMAND sh -c [[
        folder=$(mktemp -d) && mkfifo "$folder/pipe" || exit 99
        exec 3<>"$folder/pipe" && exec 4>"$folder/pipe" && exec 3<&- || exit 99
        rm -r "$folder"
        stream=$1
        shift
        status=0
        if [ "$stream" = output ]
        then
          "$@" >&4 4>&- || status=$?
        else
          "$@" >/dev/full 2>&4 4>&- || status=$?
        fi
        echo "status $status"
      ]] sh ${stream} ${command}
      OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT ${run_bound})
    if(NOT out MATCHES "^status ([0-9]+)\n$")
      fail("the shell could not run the program: ${out}${err}")
    endif()
    set(status ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
  endfunction()
  run_with_reader_gone(output)
  if(NOT sigpipe_ends)
    expect_write_failure("${status}" "${err}" "${reason_EPIPE}")
  else()
    expect_quiet_end("${status}" 141 "${err}")
  endif()
  # The failure's line is lost with the pipe: SIGPIPE ends the program, as it ends it for the
  # report, or, where the runtime ignores SIGPIPE, exit status 1 stands.
  set(fault "standard error a pipe with no reader and standard output on /dev/full")
  run_with_reader_gone(error)
  if(sigpipe_ends)
    expect_status("${status}" 141)
  else()
    expect_status("${status}" ${failure_status})
  endif()
elseif(check STREQUAL "terminal_hangup")
  # On a terminal the C library writes each line as it ends, and a failed write there shows only
  # in the stream's error flag, whose reason must survive. The kernel sends SIGHUP to the session
  # whose controlling terminal hangs up; the program leaves it to its default action, as cat does.
  foreach(mode output controlling_output)
    set(fault "a terminal that hangs up (hang_up.pl ${mode})")
    execute_process(COMMAND perl ${CMAKE_CURRENT_LIST_DIR}/hang_up.pl ${mode} ${command}
                    OUTPUT_VARIABLE result ERROR_VARIABLE err TIMEOUT ${run_bound})
    if(NOT result MATCHES "^status ([0-9]+)\n$")
      fail("the program did not end, or not once the terminal hung up:\n${result}${err}")
    endif()
    if(mode STREQUAL "output")
      expect_write_failure("${CMAKE_MATCH_1}" "${err}" "${reason_EIO}")
    else()
      expect_quiet_end("${CMAKE_MATCH_1}" 129 "${err}")
    endif()
  endforeach()
elseif(check STREQUAL "short_writes")
  # The emulator's writes to standard output made short by tests/short_write.c: at most 7 bytes a
  # write must still give the whole report; a host that takes nothing after 1,000 bytes, or from
  # the start, gives the failure and the report's beginning, without writing on for ever.
  execute_process(COMMAND ${host_cc} -shared -fPIC -o ${work}/short_write.so
                          ${CMAKE_CURRENT_LIST_DIR}/short_write.c -ldl
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("the shim could not be built with ${host_cc}:\n${err}")
  endif()
  file(READ ${kept_report} reference)
  set(destination file)
  # Each case is the most a write takes, and the bytes after which the host takes nothing, if any.
  foreach(case 7:any 7:1000 0:any)
    string(REPLACE ":" ";" case ${case})
    list(GET case 0 most)
    list(GET case 1 total)
    set(limits SHORT_WRITE_MAX=${most})
    set(fault "a host that takes at most ${most} bytes a write")
    if(total STREQUAL "any")
      set(total "")
    else()
      list(APPEND limits SHORT_WRITE_TOTAL=${total})
      string(APPEND fault ", and nothing after ${total}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_PRELOAD=${work}/short_write.so ${limits}
                            ${command}
                    OUTPUT_FILE ${work}/out ERROR_VARIABLE err RESULT_VARIABLE status
                    TIMEOUT ${run_bound})
    if(most EQUAL 0 OR NOT total STREQUAL "")
      expect_write_failure("${status}" "${err}" "${reason_ENOSPC}")
      if(most EQUAL 0)
        set(total 0)
      endif()
      expect_beginning(${work}/out ${total})
    else()
      expect_quiet_end("${status}" 0 "${err}")
      expect_report(${work}/out)
    endif()
  endforeach()
elseif(check STREQUAL "signals")
  # qemu-system-arm ends with 0 on each of these signals, whatever the program wrote, so the
  # launcher must end by the signal. perl shrinks the pipe, waits until the program fills it (its
  # report is longer than the pipe holds), sends
  # the signal to the command it started (the launcher alone), then drains the pipe.
  set(blocked_run [[
    use strict;
    my ($signal, $bound, $out, @command) = @ARGV;
    pipe(my $reader, my $writer) or die "pipe: $!";
    fcntl($writer, 1031, 4096) or die "F_SETPIPE_SZ: $!";
    my $pid = fork() // die "fork: $!";
    if ($pid == 0) {
      close $reader;
      open(STDOUT, '>&', $writer) or die "dup: $!";
      exec(@command) or die "exec: $!";
    }
    close $writer;
    my $waited = 0;
    while (1) {
      my $held = pack('L', 0);
      ioctl($reader, 0x541B, $held) or die "FIONREAD: $!";
      # A line's write waits for room for all of it, so the pipe stops a line short of full.
      last if unpack('L', $held) >= 4096 - 128;
      die "the program did not fill the pipe
" if $waited > $bound;
      select(undef, undef, undef, 0.05);
      $waited += 0.05;
    }
    kill($signal, $pid) or die "kill: $!";
    open(my $file, '>', $out) or die "$out: $!";
    binmode $reader;
    binmode $file;
    print $file $_ while <$reader>;
    close $file;
    waitpid($pid, 0);
    print "status ", ($? & 127) ? 128 + ($? & 127) : $? >> 8, "
";
  ]])
  file(READ ${kept_report} reference)
  set(destination pipe)
  foreach(case HUP:129 INT:130 TERM:143)
    string(REPLACE ":" ";" case ${case})
    list(GET case 0 signal)
    list(GET case 1 expected)
    set(fault "SIG${signal} sent to the emulator's command while the program waits on a full pipe")
    execute_process(COMMAND perl -e "${blocked_run}" ${signal} ${run_bound} ${work}/out ${command}
                    OUTPUT_VARIABLE result ERROR_VARIABLE err TIMEOUT ${run_bound})
    if(NOT result MATCHES "^status ([0-9]+)\n$")
      fail("the program could not be run on a full pipe:\n${result}${err}")
    endif()
    expect_status("${CMAKE_MATCH_1}" ${expected})
    file(SIZE ${work}/out size)
    expect_beginning(${work}/out ${size})
  endforeach()
  message(STATUS "a hang-up, an interrupt and a termination each ended the run with 128+N")
elseif(check STREQUAL "write_faults" AND wasi_fault)
  set(destination file)
  # WASI's error numbers, which the runner gives in place of a write or a close.
  set(numbers_EIO 29)
  set(numbers_ENOSPC 51)
  # Runs the program with the runner's `faults`; exit status 3 says one of them was not put in, and
  # 4 that descriptor 1 was closed where `unclosed` forbids it.
  macro(run_faulted)
    execute_process(COMMAND ${wasi_fault} ${program} ${ARGN} OUTPUT_FILE ${work}/out
                    ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT ${run_bound})
    if(status STREQUAL "4")
      fail("the program closed its standard output after a failed write")
    endif()
  endmacro()
  if(kept_report STREQUAL "")
    execute_process(COMMAND ${command} OUTPUT_FILE ${work}/clean RESULT_VARIABLE status
                    TIMEOUT ${run_bound})
    expect_status("${status}" 0)
    file(READ ${work}/clean reference)
  else()
    file(READ ${kept_report} reference)
  endif()
  # Each fd_write on descriptor 1 (the last is the final flush): failed with EIO alone, the writes
  # after it let through, and failed with ENOSPC, and every write after it too, as a full disk
  # stays full. Each time the file must hold the report's beginning: a program that wrote on after
  # the failure would leave a hole in it. The program makes no call on standard output after a
  # failed write: the runner sees no fd_close of descriptor 1 after it (a close would flush what the
  # stream still holds, and fail after it).
  set(writes 0)
  set(runs 0)
  foreach(call RANGE 1 1000)
    run_faulted(write:${call}:${numbers_EIO} unclosed)
    if(status STREQUAL "3")
      break()
    endif()
    set(fault "EIO in fd_write ${call} of descriptor 1 alone")
    expect_write_failure("${status}" "${err}" "${reason_EIO}")
    expect_beginning(${work}/out "")
    file(SIZE ${work}/out kept_bytes)
    run_faulted(write:${call}+:${numbers_ENOSPC} unclosed)
    set(fault "ENOSPC in fd_write ${call} of descriptor 1 and in every one after it")
    expect_write_failure("${status}" "${err}" "${reason_ENOSPC}")
    expect_beginning(${work}/out "${kept_bytes}")
    set(writes ${call})
    math(EXPR runs "${runs} + 2")
  endforeach()
  unset(fault)
  # One write would leave no good write after a failed one.
  if(writes LESS 2)
    fail("the program wrote to descriptor 1 ${writes} times, so no write after a failed one was "
         "tried")
  endif()
  string(LENGTH "${reference}" whole)
  foreach(error EIO ENOSPC)
    run_faulted(close:${numbers_${error}})
    set(fault "${error} in fd_close of descriptor 1")
    expect_write_failure("${status}" "${err}" "${reason_${error}}")
    expect_beginning(${work}/out ${whole})
    math(EXPR runs "${runs} + 1")
  endforeach()
  message(STATUS "faults in each of ${writes} fd_writes and in the fd_close each gave exit status 1, "
                 "the first reason and the report's beginning, in ${runs} runs")
elseif(check STREQUAL "terminal_write_faults" AND wasi_fault)
  # Onto a terminal (through script) wasi-libc's stream writes each line as it ends, so a failed
  # write there shows only in the stream's error flag. The runner fails the first, the second, a
  # middle and the last fd_write on descriptor 1 with EIO, the writes after it let through, and
  # the fd_close with EIO and with ENOSPC.
  set(destination terminal)
  set(numbers_EIO 29)
  set(numbers_ENOSPC 51)
  function(run_on_terminal)
    file(REMOVE ${work}/status ${work}/err)
    list(JOIN ARGN "' '" words)
    execute_process(
      COMMAND ${script} -qec "'${words}' 2>'${work}/err'; echo $? >'${work}/status'" /dev/null
      INPUT_FILE /dev/null OUTPUT_FILE ${work}/out TIMEOUT ${run_bound})
    file(STRINGS ${work}/status status)
    file(READ ${work}/err err)
    if(status STREQUAL "3")
      fail("the runner did not put the fault in")
    elseif(status STREQUAL "4")
      fail("the program closed its standard output after a failed write")
    endif()
    set(status "${status}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
  endfunction()
  run_on_terminal(${wasi_fault} ${program} count:${work}/writes)
  expect_quiet_end("${status}" 0 "${err}")
  read_printed(${work}/out reference)
  file(READ ${kept_report} kept)
  if(NOT reference STREQUAL kept)
    fail("the run with no fault did not print ${kept_report} onto a terminal")
  endif()
  file(STRINGS ${work}/writes write_count)
  set(writes 1 2)
  if(write_count GREATER 4)
    math(EXPR middle "${write_count} / 2")
    list(APPEND writes ${middle} ${write_count})
  else()
    fail("the program wrote to the terminal ${write_count} times, not once for each string")
  endif()
  foreach(call IN LISTS writes)
    set(fault "EIO in fd_write ${call} of ${write_count} of descriptor 1 onto a terminal")
    run_on_terminal(${wasi_fault} ${program} write:${call}:${numbers_EIO} unclosed)
    expect_write_failure("${status}" "${err}" "${reason_EIO}")
    expect_beginning(${work}/out "")
  endforeach()
  string(LENGTH "${reference}" whole)
  foreach(error EIO ENOSPC)
    set(fault "${error} in fd_close of descriptor 1 onto a terminal")
    run_on_terminal(${wasi_fault} ${program} close:${numbers_${error}})
    expect_write_failure("${status}" "${err}" "${reason_${error}}")
    expect_beginning(${work}/out ${whole})
  endforeach()
  message(STATUS "faults in 4 of the program's ${write_count} fd_writes onto a terminal and in its "
                 "fd_close each gave exit status 1, the reason and the report's beginning")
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
  # On bare metal only qemu's calls on the destination file (-P) are traced and faulted, and
  # strace's `when` counts those alone.
  set(traced_path "")
  if(host_side_faults)
    set(traced_path -P ${work}/out)
  endif()
  function(run_traced filter)
    run_to_destination(${strace} -f -qq -s 0 -o ${work}/trace ${traced_path} ${filter} ${emulator}
                       ${program})
  endfunction()
  # Runs the program under strace with `filter` and expects exit status 1 and `reason` (as
  # expect_write_failure takes it), `injections` of the filter's faults put in (a fault into a call
  # that must not come after the failure is left out), and the report's first `bytes` bytes.
  function(expect_traced_failure filter reason injections bytes)
    run_traced("${filter}")
    # Each fault must have gone into a call on descriptor 1, and none elsewhere.
    file(STRINGS ${work}/trace injected REGEX "INJECTED")
    list(LENGTH injected injected_count)
    foreach(call IN LISTS injected)
      if(NOT call MATCHES "^[0-9]+ +(write|close)\\(1[,)]")
        fail("strace put the fault into another call than one on standard output: ${call}")
      endif()
    endforeach()
    if(NOT injected_count EQUAL injections)
      fail("strace put in ${injected_count} faults, not ${injections}:\n${injected}")
    endif()
    file(STRINGS ${work}/status status)
    file(READ ${work}/err err)
    expect_write_failure("${status}" "${err}" "${reason}")
    expect_beginning(${work}/out ${bytes})
  endfunction()

  # A clean run names the calls on descriptor 1, each as NAME:SIZE:ORDINAL, where ORDINAL counts
  # the calls of its name in its thread, as strace's `when` does.
  run_traced("-e;trace=write,close")
  file(STRINGS ${work}/status status)
  if(NOT status STREQUAL "0")
    file(READ ${work}/err err)
    fail("the run under strace with no fault ended with status \"${status}\":\n${err}")
  endif()
  # The report whose beginning a faulted run must leave: the kept one, which the clean run must
  # have printed whole, or, where none is kept, what the clean run printed.
  read_printed(${work}/out clean)
  if(kept_report STREQUAL "")
    set(reference "${clean}")
  else()
    file(READ ${kept_report} reference)
    if(NOT clean STREQUAL reference)
      fail("the run under strace with no fault did not print ${kept_report} onto a ${destination}")
    endif()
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
  if(host_side_faults)
    # The program's close of standard output does not reach the host: qemu keeps its descriptor 1,
    # as the bare-metal documents say, so no close can fail there.
    if(close)
      fail("qemu closed the destination file, which the bare-metal documents say it never does")
    endif()
  elseif(NOT close)
    fail("the program did not close its standard output onto a ${destination}, so an error that "
         "only closing reports would be lost")
  endif()
  set(close_ordinal ${CMAKE_MATCH_2})
  set(close_fault "")
  if(NOT host_side_faults)
    set(close_fault ";-e;inject=close:error=ENOSPC:when=${close_ordinal}")
  endif()

  # Onto a file every write is tried. Onto a terminal, where each string is a write of its own
  # (glibc writes the first string's two lines apart), the writes that differ are tried: the
  # first, the second (the rest of the first string), one in the middle (an uncounted string) and
  # the last; the program treats every string's write alike, and the run driver stops at any
  # write its sink refuses, which its own tests try at each kind of string. On bare metal, where
  # the C library writes each line, as onto a terminal, and each run starts qemu-system-arm, the
  # same four are tried.
  set(writes ${faults})
  list(FILTER writes INCLUDE REGEX "^write:")
  list(LENGTH writes write_count)
  if((destination STREQUAL "terminal" OR host_side_faults) AND write_count GREATER 4)
    math(EXPR middle "${write_count} / 2")
    math(EXPR last "${write_count} - 1")
    list(GET writes 0 1 ${middle} ${last} writes)
  endif()
  # The bytes that the program's writes before each write put out.
  set(written 0)
  foreach(call IN LISTS faults)
    string(REGEX MATCH "^write:([0-9]+):([0-9]+)$" call "${call}")
    if(call)
      set(before_${CMAKE_MATCH_2} ${written})
      math(EXPR written "${written} + ${CMAKE_MATCH_1}")
    endif()
  endforeach()

  # Each write failed alone, the writes after it let through, with EIO, and into a file with
  # ENOSPC too: exit status 1, the reason, and the bytes of the writes before it. With the EIO the
  # close fails too, and must not be reached: after a failed write the program makes no more calls
  # on standard output, and its reason is the write's.
  set(runs 0)
  foreach(call IN LISTS writes)
    string(REGEX MATCH "^write:[0-9]+:([0-9]+)$" call "${call}")
    set(ordinal ${CMAKE_MATCH_1})
    set(fault "EIO in write ${ordinal}")
    if(close_fault)
      string(APPEND fault ", and ENOSPC in close ${close_ordinal},")
    endif()
    string(APPEND fault " of standard output onto a ${destination}")
    expect_traced_failure(
      "-e;trace=write,close;-e;inject=write:error=EIO:when=${ordinal}${close_fault}"
      "${reason_EIO}" 1 ${before_${ordinal}})
    math(EXPR runs "${runs} + 1")
    if(destination STREQUAL "file")
      set(fault "ENOSPC in write ${ordinal} of standard output onto a file")
      expect_traced_failure("-e;trace=write;-e;inject=write:error=ENOSPC:when=${ordinal}"
                            "${reason_ENOSPC}" 1 ${before_${ordinal}})
      math(EXPR runs "${runs} + 1")
    endif()
  endforeach()
  # The close failed, after the whole report was written.
  set(close_errors EIO ENOSPC)
  if(host_side_faults)
    set(close_errors "")
  endif()
  foreach(error IN LISTS close_errors)
    set(fault "${error} in close ${close_ordinal} of standard output onto a ${destination}")
    expect_traced_failure("-e;trace=close;-e;inject=close:error=${error}:when=${close_ordinal}"
                          "${reason_${error}}" 1 ${written})
    math(EXPR runs "${runs} + 1")
  endforeach()
  # A close that returns a positive number, which strace can make it do, fails glibc's fclose
  # and leaves errno alone: a failure with no reason to give.
  if(destination STREQUAL "file" AND positive_close_fails)
    set(fault "close ${close_ordinal} of standard output returning 1")
    expect_traced_failure("-e;trace=close;-e;inject=close:retval=1:when=${close_ordinal}" "<none>"
                          1 ${written})
    math(EXPR runs "${runs} + 1")
  endif()
  # glibc's limit, not the program's: a write that returns 0 for a non-empty buffer is retried by
  # glibc's stream, inside fwrite or fflush, for as long as it returns 0, so the program never
  # learns of it. Here the first write returns 0 a hundred times and then goes through: the
  # stream must have retried the same buffer each time and ended with the whole report and exit
  # status 0. A C library that took such a write for a failure would fail this check, and the
  # documents that say glibc spins would have to change. On bare metal a host that takes nothing is
  # the short writes' check.
  if(destination STREQUAL "file" AND NOT host_side_faults)
    list(GET writes 0 first)
    string(REGEX MATCH "^write:([0-9]+):([0-9]+)$" first "${first}")
    set(first_size ${CMAKE_MATCH_1})
    math(EXPR retried_last "${CMAKE_MATCH_2} + 99")
    set(fault "write ${CMAKE_MATCH_2} to ${retried_last} of standard output returning 0")
    run_traced("-e;trace=write;-e;inject=write:retval=0:when=${CMAKE_MATCH_2}..${retried_last}")
    file(STRINGS ${work}/status status)
    file(READ ${work}/err err)
    expect_quiet_end("${status}" 0 "${err}")
    file(STRINGS ${work}/trace retried REGEX "INJECTED")
    list(FILTER retried INCLUDE REGEX "^[0-9]+ +write\\(1, \"\"[.]*, ${first_size}\\) += 0 ")
    list(LENGTH retried retried_count)
    if(NOT retried_count EQUAL 100)
      fail("${retried_count} of the 100 writes that returned 0 were the first write's "
           "${first_size} bytes again")
    endif()
    read_printed(${work}/out text)
    if(NOT text STREQUAL reference)
      fail("the file does not hold the whole report")
    endif()
    math(EXPR runs "${runs} + 1")
  endif()
  list(LENGTH writes tried)
  set(retried_note "")
  if(destination STREQUAL "file" AND NOT host_side_faults)
    set(retried_note ", and 100 writes that returned 0 were retried by the C library")
  endif()
  set(close_note " and in its close")
  if(host_side_faults)
    set(close_note ", made by the host,")
  endif()
  message(STATUS "faults in ${tried} of the program's ${write_count} writes to standard output onto "
                 "a ${destination}${close_note} each gave exit status 1, the first reason and "
                 "the report's beginning, in ${runs} runs${retried_note}")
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
