# SPDX-License-Identifier: MIT
# Linux on ppc64el (64-bit POWER, little-endian), run under qemu-ppc64le.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(powerpc64le-linux-gnu qemu-ppc64le archive)
