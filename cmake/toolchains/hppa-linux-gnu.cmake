# SPDX-License-Identifier: MIT
# Linux on hppa (PA-RISC), run under qemu-hppa.
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
debian_cross_linux(hppa-linux-gnu qemu-hppa cross)
