# SPDX-License-Identifier: MIT
# Linux on aarch64: Debian's g++-aarch64-linux-gnu builds, qemu-aarch64 (from qemu-user) runs what it built.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(aarch64 aarch64-linux-gnu qemu-aarch64)
