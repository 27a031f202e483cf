# SPDX-License-Identifier: MIT
# Linux on armel (32-bit ARM, soft-float ABI), run under qemu-arm.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(arm-linux-gnueabi qemu-arm archive)
