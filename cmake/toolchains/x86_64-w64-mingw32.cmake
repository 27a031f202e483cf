# SPDX-License-Identifier: MIT
# Windows on x86-64, run under wine.
include(${CMAKE_CURRENT_LIST_DIR}/mingw_windows.cmake)
mingw_windows(x86_64-w64-mingw32)
