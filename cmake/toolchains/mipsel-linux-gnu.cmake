# SPDX-License-Identifier: MIT
# Linux on mipsel (32-bit MIPS, little-endian), run under qemu-mipsel.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(mipsel-linux-gnu qemu-mipsel archive)
