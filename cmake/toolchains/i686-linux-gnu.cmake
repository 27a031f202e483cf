# SPDX-License-Identifier: MIT
# Linux on i686: Debian's g++-i686-linux-gnu builds, qemu-i386 (from qemu-user) runs what it built.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(i686 i686-linux-gnu qemu-i386)
