# SPDX-License-Identifier: MIT
# Linux on mips64el (64-bit MIPS, little-endian), run under qemu-mips64el.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(mips64el-linux-gnuabi64 qemu-mips64el archive)
