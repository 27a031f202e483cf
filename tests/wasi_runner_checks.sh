#!/bin/sh
# SPDX-License-Identifier: MIT
# What the WebAssembly runner does to its caller's descriptors and with what the host gives it:
#   sh wasi_runner_checks.sh CHECK UNDER_TEST STRACE|- RUNNER_COMMAND... PROGRAM
# where UNDER_TEST is the build's program_under_test.sh (the kept report, the C library's words for
# EIO and EBADF, and how the program ends when the report could not be written), RUNNER_COMMAND
# ends with the runner, and CHECK is one of
#   usage               no module, and a module that is not there: the runner's exit status 2
#                       and its one line;
#   closed_output       standard output closed, which Node.js replaces with /dev/null before the
#                       runner starts and the runner gives the program back closed: the failure's
#                       status and line with "Bad file descriptor"; and a /dev/null that the shell
#                       opened: exit status 0 and nothing on standard error;
#   readme              each command of README.txt (BRACKET_REPORT_WASI_README) that runs the
#                       module, run in a folder of the module and the runner alone: exit status 0
#                       and the whole report, on standard output or in the file it names;
#   late_reader         on a 4 KiB pipe whose reader starts a second late, the whole report and
#                       exit status 0;
#   nonblocking_caller  the same on a pipe that the caller made non-blocking;
#   next_writer         the descriptor flags of that pipe are the same after the runner as before
#                       it, and a large file written after it all arrives;
#   zero_write          writes into a file that take nothing (by strace, from the first write on
#                       and from the second on): the failure with "I/O error", and what the
#                       file holds is a prefix of the report;
#   close_interrupted   Node's limit, pinned: the close of the file that is standard output
#                       failed with EINTR (by strace), which libuv takes for a success, so the
#                       program cannot see it: exit status 0, nothing on standard error and the
#                       whole report, where a native program gives "Interrupted system call";
#   hangup_output, hangup_all, hangup_controlling
#                       a terminal that hangs up while the program waits to write to it
#                       (tests/hang_up.pl, in its mode "output", "all" or "controlling"): the
#                       program's failure, or SIGHUP's 129, and no core dump; where standard
#                       error is not on the terminal, it holds the program's line alone.
# Each check runs in a scratch folder and compares whole outputs and statuses. Exit status 77 is a
# skip (strace cannot trace here), or a failure where BRACKET_REPORT_NO_SKIP is set.
# The variables that UNDER_TEST sets are read here:
# shellcheck disable=SC2154
set -u
check=$1 under_test=$2 strace=$3
shift 3
# The program is the last argument, and the runner the one before it.
count=$#
i=1
while [ $i -lt $count ]; do
  set -- "$@" "$1"
  shift
  i=$((i + 1))
done
program=$1
shift
for runner; do :; done
here=$(cd "$(dirname "$0")" && pwd)
# The one skip of every check, and the judge of a run.
. "$here/../tools/check_helpers.sh"
# shellcheck source=/dev/null
. "$under_test"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failed=0
report_line=$failure_message$failure_reason_separator$reason_EIO

fail() {
  printf '%s\n' "$*"
  failed=1
}


# Compares the file GOT with EXPECTED, whole; WHAT names it.
same() {
  cmp -s "$1" "$2" || fail "$3: $(wc -c <"$1") bytes, not the $(wc -c <"$2") expected"
}

# Runs the program on a pipe of 4 KiB, non-blocking where $1 is "nonblocking", whose reader
# starts a second late, and records the run in "out" as expect_run reads it.
late_reader() {
  pipe_mode=$1
  shift
  {
    perl -e '
      use Fcntl;
      my $size = fcntl(STDOUT, 1031, 4096) or die "F_SETPIPE_SZ: $!\n";
      $size <= 4096 or die "the pipe holds $size bytes\n";
      if (shift eq "nonblocking") {
        fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) | O_NONBLOCK) or die "F_SETFL: $!\n";
      }
      exec @ARGV or die "$ARGV[0]: $!\n"' "$pipe_mode" "$@" 2>out.err
    echo $? >out.status
  } | {
    sleep 1
    cat >out
  }
}

case $check in
  usage)
    "$@" >out 2>err
    status=$?
    [ $status = 2 ] || fail "no module: exit status $status, not 2"
    [ -s out ] && fail "no module: standard output: $(cat out)"
    [ "$(head -n 1 err)" = "run_wasi.mjs: no program named" ] ||
      fail "no module: standard error: $(cat err)"
    "$@" "$scratch/missing.wasm" >out 2>err
    status=$?
    [ $status = 2 ] || fail "a missing module: exit status $status, not 2"
    [ -s out ] && fail "a missing module: standard output: $(cat out)"
    case $(cat err) in
      "run_wasi.mjs: $scratch/missing.wasm: "*) ;;
      *) fail "a missing module: standard error: $(cat err)" ;;
    esac
    [ "$(wc -l <err)" = 1 ] || fail "a missing module: $(wc -l <err) lines on standard error"
    ;;
  closed_output)
    : >out
    "$@" "$program" >&- 2>out.err
    echo $? >out.status
    expect_run out "$failure_status" "$failure_message$failure_reason_separator$reason_EBADF" \
      /dev/null || fail "standard output closed"
    "$@" "$program" >/dev/null 2>out.err
    echo $? >out.status
    expect_run out 0 "" /dev/null || fail "standard output on /dev/null"
    ;;
  readme)
    readme=${BRACKET_REPORT_WASI_README:?the README.txt to read}
    mkdir package
    cp "$program" package/bracket_report.wasm
    cp "$runner" package/run_wasi.mjs
    grep '^    node .*bracket_report\.wasm' "$readme" >commands
    [ "$(wc -l <commands)" -ge 1 ] || fail "$readme has no command that runs the module"
    while IFS= read -r command; do
      rm -f package/report.txt
      (cd package && sh -c "$command") >out 2>out.err
      echo $? >out.status
      # A command that names a file for the report leaves standard output empty.
      if [ -e package/report.txt ]; then
        [ -s out ] && fail "$command: standard output and report.txt"
        mv package/report.txt out
      fi
      expect_run out 0 "" "$kept_report" || fail "$command"
    done <commands
    ;;
  late_reader | nonblocking_caller)
    mode=blocking
    [ "$check" = nonblocking_caller ] && mode=nonblocking
    late_reader $mode "$@" "$program"
    expect_run out 0 "" "$kept_report" || fail "on a pipe whose reader starts late"
    ;;
  next_writer)
    # A writer after the runner: its flags, read through a copy of the descriptor (the writer's
    # standard output is where it writes them), then a file of some 300 kB.
    i=0
    while [ $i -lt 40 ]; do
      cat "$kept_report"
      i=$((i + 1))
    done >large
    cat "$kept_report" large >expected
    {
      sed -n 's/^flags:[[:space:]]*//p' /proc/self/fdinfo/3 3>&1 >flags_before
      "$@" "$program" 2>out.err
      echo $? >out.status
      sed -n 's/^flags:[[:space:]]*//p' /proc/self/fdinfo/3 3>&1 >flags_after
      cat large 2>cat_err
      echo $? >cat_status
    } | {
      sleep 1
      cat >out
    }
    [ -s flags_before ] || fail "no flags were read from /proc/self/fdinfo"
    [ "$(cat flags_after)" = "$(cat flags_before)" ] ||
      fail "the pipe's flags: $(cat flags_before) before the runner, $(cat flags_after) after it"
    expect_run out 0 "" expected || fail "the runner, and a large file after it"
    [ "$(cat cat_status)" = 0 ] || fail "cat's exit status $(cat cat_status): $(cat cat_err)"
    ;;
  zero_write)
    [ "$strace" != - ] || skip "writes that take nothing need strace (on Debian: apt-get install strace)"
    if ! refusal=$("$strace" -qq -o /dev/null true 2>&1 >/dev/null); then
      case $refusal in
        *"Operation not permitted"*) skip "strace cannot trace here: $refusal" ;;
        *) fail "strace failed: $refusal" ;;
      esac
    fi
    for first in 1 2; do
      : >out
      # Only the calls on the file are traced, so only the program's writes take nothing.
      timeout 20 "$strace" -f -qq -o /dev/null -P "$scratch/out" -e trace=write,writev \
        -e inject=write,writev:retval=0:when=$first+ "$@" "$program" >out 2>out.err
      echo $? >out.status
      head -c "$(wc -c <out)" "$kept_report" >prefix
      expect_run out "$failure_status" "$report_line" prefix ||
        fail "writes taking nothing from write $first on, the file a prefix of the report"
    done
    [ -s out ] || fail "writes taking nothing from the second on: the file is empty"
    ;;
  close_interrupted)
    [ "$strace" != - ] || skip "a close that fails needs strace (on Debian: apt-get install strace)"
    if ! refusal=$("$strace" -qq -o /dev/null true 2>&1 >/dev/null); then
      case $refusal in
        *"Operation not permitted"*) skip "strace cannot trace here: $refusal" ;;
        *) fail "strace failed: $refusal" ;;
      esac
    fi
    : >out
    timeout 20 "$strace" -f -qq -o trace -P "$scratch/out" -e trace=close \
      -e inject=close:error=EINTR "$@" "$program" >out 2>out.err
    echo $? >out.status
    [ "$(grep -c 'close(1) *= -1 EINTR .*(INJECTED)' trace)" = 1 ] ||
      fail "strace did not fail the one close of standard output with EINTR: $(cat trace)"
    expect_run out 0 "" "$kept_report" ||
      fail "a close of standard output failing with EINTR: Node's success"
    ;;
  hangup_output | hangup_all | hangup_controlling)
    ulimit -c unlimited 2>/dev/null || ulimit -c 1000000 2>/dev/null
    timeout 60 perl "$here/hang_up.pl" "${check#hangup_}" "$@" "$program" >result 2>err
    result=$(cat result)
    case $result in
      "status $failure_status")
        [ "$check" = hangup_output ] && printf '%s\n' "$report_line" >expected_err ;;
      "status 129") ;;
      *)
        fail "$(printf 'on a terminal that hung up: not exit status %s or 129, but:\n%s' \
          "$failure_status" "$result")"
        ;;
    esac
    [ -f expected_err ] || : >expected_err
    same err expected_err "on a terminal that hung up ($result), standard error [$(cat err)]"
    for core in core*; do
      [ -e "$core" ] && fail "on a terminal that hung up, a core file: $core"
    done
    ;;
  *)
    echo "no check is named $check"
    exit 2
    ;;
esac
exit $failed
