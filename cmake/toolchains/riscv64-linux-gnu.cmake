# SPDX-License-Identifier: MIT
# Linux on riscv64, run under qemu-riscv64.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(riscv64-linux-gnu qemu-riscv64 cross)
