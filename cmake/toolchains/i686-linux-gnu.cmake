# SPDX-License-Identifier: MIT
# Linux on i386, run under qemu-i386.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(i686-linux-gnu qemu-i386 archive)
