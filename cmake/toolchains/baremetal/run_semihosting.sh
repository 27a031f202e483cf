# SPDX-License-Identifier: MIT
# Runs a program on a board of qemu-system-arm, as CMake's emulator and as the bare-metal tarball's
# README.txt runs it:
#   sh run_semihosting.sh QEMU [WORD...] -kernel PROGRAM [ARGUMENT...]
# where the words are the board's, from its platform's row. The program's standard streams are
# the host's, through semihosting; its arguments reach it as the board's command line
# (SYS_GET_CMDLINE), and its exit status is qemu's (SYS_EXIT_EXTENDED).
#
# qemu ends with status 0 when a hang-up, an interrupt or a termination ends it ("terminating on
# signal 15"), whatever the program had written, so qemu runs as a child: each of those signals
# sent to this launcher is passed on to qemu, and the launcher then ends by the same signal (status
# 128+N in sh), never 0. It sees only the signals sent to it: one sent to qemu alone still gives
# qemu's 0.

# The board's words stay in place; the program's arguments, after it, become one -append.
count=$#
while [ "$count" -gt 0 ] && [ "$1" != -kernel ]; do
  set -- "$@" "$1"
  shift
  count=$((count - 1))
done
if [ "$count" -lt 2 ]; then
  echo "usage: sh run_semihosting.sh QEMU [WORD...] -kernel PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
program=$2
shift 2
count=$((count - 2))
has_arguments=$count
arguments=
while [ "$count" -gt 0 ]; do
  arguments="$arguments${arguments:+ }$1"
  shift
  count=$((count - 1))
done
set -- "$@" -kernel "$program"
if [ "$has_arguments" -gt 0 ]; then
  set -- "$@" -append "$arguments"
fi

ended_by=
qemu=
for signal in HUP INT TERM; do
  # Each trap names its own signal, written in now.
  # shellcheck disable=SC2064
  trap "ended_by=$signal; [ -z \"\$qemu\" ] || kill -s $signal \"\$qemu\" 2>/dev/null" $signal
done
# A child started with & in a shell without job control reads /dev/null: qemu is given the
# launcher's own standard input.
exec 3<&0
"$@" <&3 3<&- &
qemu=$!
exec 3<&-
if [ -n "$ended_by" ]; then
  kill -s "$ended_by" "$qemu" 2>/dev/null
fi
# A trapped signal ends the wait early, with a status above 128: qemu is waited for until it ends.
while :; do
  wait "$qemu"
  status=$?
  if [ -n "$ended_by" ] && kill -0 "$qemu" 2>/dev/null; then
    continue
  fi
  break
done
if [ -n "$ended_by" ]; then
  trap - "$ended_by"
  kill -s "$ended_by" $$
  case $ended_by in
    HUP) exit 129 ;;
    INT) exit 130 ;;
    *) exit 143 ;;
  esac
fi
exit "$status"
