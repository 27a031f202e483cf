# SPDX-License-Identifier: MIT
# WebAssembly (WASI preview 1): Debian's clang 16 builds against wasi-libc, whose rand is musl's,
# and Node.js runs what it built.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/..)

include(${CMAKE_CURRENT_LIST_DIR}/../find_tool.cmake)
# Each tool, and the Debian package it comes with (clang finds wasm-ld itself).
foreach(tool C_COMPILER:clang-16:clang-16 CXX_COMPILER:clang++-16:clang-16 AR:llvm-ar-16:llvm-16
             RANLIB:llvm-ranlib-16:llvm-16 STRIP:llvm-strip-16:llvm-16 LINKER:wasm-ld-16:lld-16)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 variable)
  list(GET tool 1 name)
  list(GET tool 2 package)
  bracket_report_find_tool(BRACKET_REPORT_WASI_${variable} ${name} ${package})
  set(CMAKE_${variable} ${BRACKET_REPORT_WASI_${variable}})
endforeach()
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

# The C library, the C++ library and the compiler's own run-time library, each with its package.
foreach(part /usr/include/wasm32-wasi/stdlib.h:wasi-libc
             /usr/include/wasm32-wasi/c++/v1/string:libc++-16-dev-wasm32
             /usr/lib/wasm32-wasi/libc++abi.a:libc++abi-16-dev-wasm32
             /usr/lib/llvm-16/lib/clang/16/lib/wasi/libclang_rt.builtins-wasm32.a:libclang-rt-16-dev-wasm32)
  string(REPLACE ":" ";" part ${part})
  list(GET part 0 file)
  list(GET part 1 package)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} was not found. Install it (on Debian: apt-get install ${package}).")
  endif()
endforeach()
set(CMAKE_SYSROOT /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's clang looks for this C++ library's headers only where the host has a libc++ of its own,
# so they are named here; and this libc++abi has no exceptions, so nothing built here throws.
set(CMAKE_CXX_FLAGS_INIT "-nostdinc++ -isystem /usr/include/wasm32-wasi/c++/v1 -fno-exceptions")
# Those flags reach the link too, where clang says that -nostdinc++ is unused.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wno-unused-command-line-argument)

bracket_report_find_tool(BRACKET_REPORT_NODE node nodejs)
# Node's WASI says on every start that it is experimental; the report's readers need not hear it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${BRACKET_REPORT_NODE} --no-warnings
    ${CMAKE_CURRENT_LIST_DIR}/../../packaging/wasi/run_wasi.mjs)
