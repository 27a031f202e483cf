# SPDX-License-Identifier: MIT
# Linux on m68k (Motorola 68000), run under qemu-m68k.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(m68k-linux-gnu qemu-m68k cross)
