# SPDX-License-Identifier: MIT
# Linux on armhf (32-bit ARM, hard-float ABI), run under qemu-arm.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(arm-linux-gnueabihf qemu-arm archive)
