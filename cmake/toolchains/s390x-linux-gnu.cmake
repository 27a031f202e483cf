# SPDX-License-Identifier: MIT
# Linux on s390x: Debian's g++-s390x-linux-gnu builds, qemu-s390x (from qemu-user) runs what it built.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(s390x s390x-linux-gnu qemu-s390x)
