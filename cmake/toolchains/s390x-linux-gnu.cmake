# SPDX-License-Identifier: MIT
# Linux on s390x (big-endian), run under qemu-s390x.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(s390x-linux-gnu qemu-s390x archive)
