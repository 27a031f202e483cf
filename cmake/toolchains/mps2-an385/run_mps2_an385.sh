# SPDX-License-Identifier: MIT
# Runs a program on qemu-system-arm's mps2-an385 board (a Cortex-M3), as CMake's emulator:
#   sh run_mps2_an385.sh QEMU PROGRAM [ARGUMENT...]
# The program's standard streams are the host's, through semihosting; its arguments reach it as
# the board's command line (SYS_GET_CMDLINE), and its exit status is qemu's (SYS_EXIT_EXTENDED).
# The board has no display, serial port or monitor here, so qemu reads nothing from standard input.
qemu=$1
program=$2
shift 2
exec "$qemu" -M mps2-an385 -display none -monitor none -serial none \
  -semihosting-config enable=on,target=native -kernel "$program" ${1+-append "$*"}
