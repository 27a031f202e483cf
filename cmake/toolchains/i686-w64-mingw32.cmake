# SPDX-License-Identifier: MIT
# Windows on 32-bit x86 (Debian's i386), run under wine's 32-bit loader.
include(${CMAKE_CURRENT_LIST_DIR}/mingw_windows.cmake)
mingw_windows(i686-w64-mingw32)
