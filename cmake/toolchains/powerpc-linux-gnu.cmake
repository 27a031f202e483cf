# SPDX-License-Identifier: MIT
# Linux on powerpc (32-bit PowerPC), run under qemu-ppc.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(powerpc-linux-gnu qemu-ppc cross)
