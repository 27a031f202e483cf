# SPDX-License-Identifier: MIT
# Linux on ppc64 (64-bit PowerPC, big-endian), run under qemu-ppc64.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(powerpc64-linux-gnu qemu-ppc64 cross)
