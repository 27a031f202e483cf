#!/bin/sh
# SPDX-License-Identifier: MIT
# What wine makes of a file size limit and of a terminal that hangs up, checked as wine's limits,
# so that a change in wine shows:
#   wine_limits.sh CASE UNDER_TEST EMULATOR... PROGRAM
# UNDER_TEST is the build's program_under_test.sh (the kept report, the run bound, and how the
# program ends when the report could not be written). CASE is one of
#   size_limit           `ulimit -f 1`: the program is ended by SIGXFSZ (status 153 in sh), with
#                        no message, and the file holds the report's first 1,024 bytes;
#   size_limit_launcher  the same under the `wine` launcher, which exits 0 when the wine64 process
#                        that runs a 64-bit program is killed: status 0, no message, 1,024 bytes;
#   size_limit_ignored   the same with SIGXFSZ ignored: the write past the limit is a short one,
#                        which wine's msvcrt.dll takes for a failure with no error code: the
#                        failure's status and line, "Invalid argument", 1,024 bytes;
#   terminal_hangup      standard output a terminal that is not the controlling one and that hangs
#                        up while the program writes to it (tests/hang_up.pl): natively the write
#                        fails, but under wine the program writes through wine's console, a
#                        process of its own, which takes the failure for its own: exit status 0,
#                        and nothing on standard error.
# The variables that UNDER_TEST sets are read here:
# shellcheck disable=SC2154
set -u
case=$1
# shellcheck source=/dev/null
. "$2"
shift 2
. "$(dirname "$0")/../tools/check_helpers.sh"
work=${TMPDIR:-/tmp}/wine_limits.$$
mkdir -p "$work" || exit 1
trap 'rm -rf "$work"' EXIT
if [ "$case" = terminal_hangup ]; then
  # The console, not the program, waits to write, so the terminal hangs up after a time.
  timeout $((program_run_bound + 2)) perl "$(dirname "$0")/hang_up.pl" --after 2 output "$@" \
    >"$work/result" 2>"$work/err"
  failed=0
  if [ "$(cat "$work/result")" != "status 0" ]; then
    printf 'on a terminal that hung up, not exit status 0 (wine'\''s), but:\n%s\n' \
      "$(cat "$work/result")"
    failed=1
  fi
  if [ -s "$work/err" ]; then
    printf 'standard error, where under wine the program writes nothing:\n%s\n' \
      "$(cat "$work/err")"
    failed=1
  fi
  exit $failed
fi
limit_bytes=1024
reason=
case $case in
  size_limit) expected_status=153 ;;
  size_limit_launcher) expected_status=0 ;;
  size_limit_ignored)
    expected_status=$failure_status
    reason="Invalid argument"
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
