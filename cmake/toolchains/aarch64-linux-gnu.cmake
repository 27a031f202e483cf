# SPDX-License-Identifier: MIT
# Linux on arm64 (AArch64), run under qemu-aarch64.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(aarch64-linux-gnu qemu-aarch64 archive)
