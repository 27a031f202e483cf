# SPDX-License-Identifier: MIT
# Runs a program on a board of qemu-system-arm, as CMake's emulator:
#   bash run_semihosting.sh QEMU [WORD...] -kernel PROGRAM [ARGUMENT...]
# where the words are the board's, from its platform's row. The program's standard streams are
# the host's, through semihosting; its arguments reach it as the board's command line
# (SYS_GET_CMDLINE), and its exit status is qemu's (SYS_EXIT_EXTENDED).
words=()
while [[ $# -gt 0 && $1 != -kernel ]]; do
  words+=("$1")
  shift
done
program=$2
shift 2
exec "${words[@]}" -kernel "$program" ${1+-append "$*"}
