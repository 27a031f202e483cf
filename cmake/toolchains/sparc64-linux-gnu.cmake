# SPDX-License-Identifier: MIT
# Linux on sparc64 (64-bit SPARC), run under qemu-sparc64.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(sparc64-linux-gnu qemu-sparc64 cross)
