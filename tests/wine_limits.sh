#!/bin/sh
# SPDX-License-Identifier: MIT
# What wine makes of a file size limit, checked as wine's limits, so that a change in wine shows:
#   wine_limits.sh CASE UNDER_TEST EMULATOR... PROGRAM
# UNDER_TEST is the build's program_under_test.sh (the kept report, and how the program ends when
# the report could not be written). CASE is one of
#   size_limit           `ulimit -f 1`: the program is ended by SIGXFSZ (status 153 in sh), with
#                        no message, and the file holds the report's first 1,024 bytes;
#   size_limit_launcher  the same under the `wine` launcher, which exits 0 when the wine64 process
#                        that runs a 64-bit program is killed: status 0, no message, 1,024 bytes;
#   size_limit_ignored   the same with SIGXFSZ ignored: the write past the limit is a short one,
#                        which wine's msvcrt.dll takes for a failure with no error code: the
#                        failure's status and line, "Invalid argument", 1,024 bytes.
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
