#!/bin/sh
# SPDX-License-Identifier: MIT
# What the program gives under wine where wine stands between it and the host: a write that fails
# partway, and wine's limits, checked as wine gives them, so that a change in wine shows:
#   wine_limits.sh CASE UNDER_TEST [STRACE] EMULATOR... PROGRAM
# UNDER_TEST is the build's program_under_test.sh (the kept report, the run bound, and how the
# program ends when the report could not be written); STRACE comes first for the cases that put
# faults in with it (write_faults, close_fails, zero_write): each run is traced by `strace -f
# --seccomp-bpf -P FILE`, which stops at the writes and closes alone and fails only those on the
# destination file, and is held to the run bound, with wine's server started already, outside
# strace (started under it, wine's services become tracees too and the run hangs). CASE is one of
#   write_faults         a clean run's writes to the file, then its first, a middle and its last
#                        write each failed alone with EIO: the failure's status and line, with
#                        wine's reason, "Invalid argument" (wine's msvcrt.dll takes a failed write
#                        for a failure with no error code), and the file the report's bytes up to
#                        the failed write, with nothing after it;
#   close_fails          the close of the file failed with EIO, which wine does not pass on: status
#                        0, no message, the whole report;
#   zero_write           each write to the file returning 0: wine writes again for ever, so the run
#                        is still going at the run bound (timeout's 124), having written nothing;
#   size_limit           `ulimit -f 1`: the program is ended by SIGXFSZ (status 153 in sh), with
#                        no message, and the file holds the report's first 1,024 bytes;
#   size_limit_launcher  the same under the `wine` launcher, which exits 0 when the wine64 process
#                        that runs a 64-bit program is killed: status 0, no message, 1,024 bytes;
#   size_limit_ignored   the same with SIGXFSZ ignored: the write past the limit is a short one,
#                        which wine takes for a failure with no error code: the failure's status and
#                        line, "Invalid argument", 1,024 bytes;
#   closed_with_input    standard output closed, and standard input too: wine's socket to its server
#                        takes descriptor 1, the report goes into it: status 0, no message, and the
#                        file that standard error is holds nothing;
#   closed_with_error    standard output and standard error closed: status 0 (nothing to read);
#   command_line         Windows' bound of a command line, 32,767 characters with the program's
#                        path: an argument that brings it 16 characters past the bound gives status
#                        1, no message and no report; one 16 characters short of it, the report;
#   terminal_hangup      standard output a terminal that is not the controlling one and that hangs
#                        up while the program writes to it (tests/hang_up.pl): natively the write
#                        fails, but under wine the program writes through wine's console, a
#                        process of its own, which takes the failure for its own: exit status 0,
#                        and nothing on standard error;
#   controlling_hangup   the same terminal as the controlling one of the program's session: wine is
#                        ended by SIGHUP (129);
#   quit                 SIGQUIT to wine while the program waits to write to a full pipe
#                        (tests/signal_blocked.pl): natively the program is ended by it (131);
#                        wine exits 0, and the report is not all there.
# The variables that UNDER_TEST sets are read here:
# shellcheck disable=SC2154
set -u
case=$1
# shellcheck source=/dev/null
. "$2"
shift 2
here=$(dirname "$0")
. "$here/../tools/check_helpers.sh"
# Wine's words for a write that failed with EIO or wrote less than it was given.
wine_reason="Invalid argument"
work=${TMPDIR:-/tmp}/wine_limits.$$
mkdir -p "$work" || exit 1
trap 'rm -rf "$work"' EXIT

# Runs the command (the emulator and the program) under strace into the file $work/out, with
# FAULT, strace's option that puts the fault in (or -etrace=write for none): what it wrote,
# its standard error and its status as expect_run reads them. strace watches the file that the
# shell opens for it, by its path.
#   traced_run FAULT COMMAND...
traced_run() {
  fault=$1
  shift
  rm -f "$work/out"
  # shellcheck disable=SC2094
  timeout "$program_run_bound" "$strace" -f --seccomp-bpf -qq -o "$work/trace" -P "$work/out" \
    -e trace=write,close "$fault" "$@" >"$work/out" 2>"$work/out.err"
  echo $? >"$work/out.status"
}

# A run that ends with a line of the form "WORD N", as hang_up.pl and signal_blocked.pl print it.
expect_result() {
  if [ "$(cat "$work/result")" != "$1" ]; then
    printf '%s, not %s (wine'\''s), but:\n%s\n' "$2" "$1" "$(cat "$work/result")"
    return 1
  fi
}

case $case in
  write_faults | close_fails | zero_write)
    strace=$1
    shift
    ;;
esac
case $case in
  write_faults)
    traced_run -etrace=write "$@"
    expect_run "$work/out" 0 "" "$kept_report" || exit 1
    # Each write's count, in order: the clean run's offsets of the writes.
    sed -n 's/^[0-9]* *\(<\.\.\. \)\{0,1\}write.*= \([0-9][0-9]*\)$/\2/p' "$work/trace" \
      >"$work/counts"
    writes=$(wc -l <"$work/counts")
    if [ "$writes" -lt 3 ]; then
      printf 'the clean run made %s writes to the file, fewer than a first, a middle and a last\n' \
        "$writes"
      exit 1
    fi
    failed=0
    for n in 1 $(((writes + 1) / 2)) "$writes"; do
      traced_run "-einject=write:error=EIO:when=$n" "$@"
      before=0
      for count in $(head -n $((n - 1)) "$work/counts"); do
        before=$((before + count))
      done
      head -c "$before" "$kept_report" >"$work/expected_out"
      if ! expect_run "$work/out" "$failure_status" \
        "$failure_message$failure_reason_separator$wine_reason" "$work/expected_out"; then
        printf '(with write %s of %s failed)\n' "$n" "$writes" >&2
        failed=1
      fi
    done
    exit $failed
    ;;
  close_fails)
    traced_run "-einject=close:error=EIO" "$@"
    if ! grep -q 'close(.*INJECTED' "$work/trace"; then
      echo "the program's file was not closed, so no close was failed" >&2
      exit 1
    fi
    expect_run "$work/out" 0 "" "$kept_report"
    exit
    ;;
  zero_write)
    traced_run "-einject=write:retval=0:when=1+" "$@"
    : >"$work/expected_out"
    expect_run "$work/out" 124 "" "$work/expected_out"
    exit
    ;;
  terminal_hangup | controlling_hangup)
    mode=output
    expected="status 0"
    if [ "$case" = controlling_hangup ]; then
      mode=controlling_output
      expected="status 129"
    fi
    # The console, not the program, waits to write, so the terminal hangs up after a time.
    timeout $((program_run_bound + 2)) perl "$here/hang_up.pl" --after 2 "$mode" "$@" \
      >"$work/result" 2>"$work/err"
    failed=0
    expect_result "$expected" "on a terminal that hung up" || failed=1
    if [ -s "$work/err" ]; then
      printf 'standard error, where under wine the program writes nothing:\n%s\n' \
        "$(cat "$work/err")"
      failed=1
    fi
    exit $failed
    ;;
  quit)
    timeout "$program_run_bound" perl "$here/signal_blocked.pl" QUIT "$@" >"$work/result" \
      2>"$work/err"
    failed=0
    if ! sed -n 1p "$work/result" | grep -qx 'status 0'; then
      printf 'after SIGQUIT, not exit status 0 (wine'\''s), but:\n%s\n' "$(cat "$work/result")"
      failed=1
    fi
    bytes=$(sed -n 's/^bytes //p' "$work/result")
    if [ -z "$bytes" ] || [ "$bytes" -ge "$(wc -c <"$kept_report")" ]; then
      printf 'after SIGQUIT, not a part of the report (wine loses the rest), but:\n%s\n' \
        "$(cat "$work/result")"
      failed=1
    fi
    if [ -s "$work/err" ]; then
      printf 'standard error, where under wine the program writes nothing:\n%s\n' \
        "$(cat "$work/err")"
      failed=1
    fi
    exit $failed
    ;;
  closed_with_input | closed_with_error)
    : >"$work/expected_out"
    if [ "$case" = closed_with_input ]; then
      timeout "$program_run_bound" "$@" >&- <&- 2>"$work/out.err"
      echo $? >"$work/out.status"
    else
      timeout "$program_run_bound" "$@" >&- 2>&- </dev/null
      echo $? >"$work/out.status"
      : >"$work/out.err"
    fi
    : >"$work/out"
    expect_run "$work/out" 0 "" "$work/expected_out"
    exit
    ;;
  command_line)
    # The program's path as wine gives it ("Z:" before it), in quotes, a blank and the end's NUL.
    for program; do :; done
    room=$((32767 - ${#program} - 6))
    failed=0
    for length in $((room + 16)) $((room - 16)); do
      argument=$(head -c "$length" /dev/zero | tr '\0' a)
      timeout "$program_run_bound" "$@" "$argument" >"$work/out" 2>"$work/out.err" </dev/null
      echo $? >"$work/out.status"
      expected_status=0
      expected=$kept_report
      if [ "$length" -gt "$room" ]; then
        expected_status=1
        expected=$work/expected_out
        : >"$expected"
      fi
      if ! expect_run "$work/out" "$expected_status" "" "$expected"; then
        printf '(with an argument of %s characters)\n' "$length" >&2
        failed=1
      fi
    done
    exit $failed
    ;;
esac
limit_bytes=1024
reason=
case $case in
  size_limit) expected_status=153 ;;
  size_limit_launcher) expected_status=0 ;;
  size_limit_ignored)
    expected_status=$failure_status
    reason=$wine_reason
    ;;
  *)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
(
  if [ "$case" = size_limit_ignored ]; then
    trap '' XFSZ
  fi
  # sh's unit is 512 bytes.
  ulimit -f $((limit_bytes / 512))
  # dash writes its words on a signal to the standard error of the command that it ended, so the
  # program's are opened by a shell that becomes the program, and the words go nowhere.
  sh -c 'exec <"$1" >"$2" 2>"$3" && shift 3 && exec "$@"' sh /dev/null "$work/out" \
    "$work/out.err" "$@"
  echo $? >"$work/out.status"
) 2>/dev/null
expected_err=
if [ -n "$reason" ]; then
  expected_err=$failure_message$failure_reason_separator$reason
fi
head -c $limit_bytes "$kept_report" >"$work/expected_out"
expect_run "$work/out" "$expected_status" "$expected_err" "$work/expected_out"
