# SPDX-License-Identifier: MIT
# Bare metal on a Cortex-M3 with picolibc, run under qemu-system-arm's mps2-an385 board.
include(${CMAKE_CURRENT_LIST_DIR}/baremetal_mps2_an385.cmake)
baremetal_mps2_an385(picolibc)
