# SPDX-License-Identifier: MIT
# The program's exit statuses, written once: packaging/texts.cmake gives each platform kind's
# manual page or README.txt the statuses of that kind, and the README those of every kind. Each
# status is given by exit_status(STATUS KINDS TEXT), with the kinds of platform whose programs end
# with it, what it means on one kind alone by exit_status_note(STATUS KIND TEXT), and what it
# means there instead by exit_status_text(STATUS KIND TEXT). The kinds
# are those of tools/platforms.cmake (linux, windows, wasi, baremetal); code is in `backticks`.
exit_status(0 "linux windows wasi baremetal"
  "The whole report was written, and standard output was closed without an error.")
exit_status(1 "linux windows wasi baremetal"
  "The report could not be written in full, or closing standard output failed; one line on
  standard error says why.")
exit_status_note(1 linux
  "Standard output closed, a full disk and a terminal that hung up (one that does not control the
  program's session) are such failures; the line gives the C library's reason, in English.")
exit_status_note(1 windows
  "Standard output closed, a full disk and a program reading the output that went away are such
  failures; the line gives the reason that the C runtime (`msvcrt.dll`) sets in `errno` when its
  first write fails. Under wine, whose own `msvcrt.dll` runs the program, a disk that fills up
  partway through the report gives \"Invalid argument\": the system writes only part of a piece of
  the report, without an error, and wine's `msvcrt.dll` takes that short write for a failure with
  no error code, which it turns into `EINVAL`. A device that takes nothing at all (`/dev/full`)
  gives \"No space left on device\". Microsoft's `msvcrt.dll` on Windows is not tried.")
exit_status_note(1 wasi
  "Standard output closed, a full disk, a file past the size limit of `ulimit -f` and a reader
  that went away are such failures: Node.js ignores `SIGPIPE` and `SIGXFSZ`, so the program gets
  the error, \"Broken pipe\" or \"File too large\", rather than being ended by the signal.")
# Semihosting has no close of the host's standard output, and no error number for a write.
exit_status_text(0 baremetal "The whole report was written.")
exit_status_text(1 baremetal
  "The report could not be written in full; one line on standard error says so.")
exit_status_note(1 baremetal
  "A full disk, a closed standard output and a reader that went away (qemu ignores `SIGPIPE`) are
  such failures. A semihosting write gives no error number, so the line gives a reason only where
  the C library has one of its own, and otherwise says only that the write failed.")
exit_status(141 linux
  "In a shell, when `SIGPIPE` ended the program: the reader of a pipe went away while the program
  still had more to write. That is how a filter ends when its reader has what it wanted, and the
  program prints nothing about it. The whole report is smaller than a pipe holds on Linux, so
  `bracket_report | head -1` usually ends with `0`: the report was all in the pipe before `head`
  left.")
exit_status(129 "linux wasi"
  "In a shell, when `SIGHUP` ended the program: the controlling terminal of the program's session
  hung up (its window was closed) while the program still had more to write. The program leaves
  the signal to its default action, as `cat` does, and prints nothing about it.")
exit_status_note(129 wasi
  "It is Node.js, which runs the program, that the signal ends.")
exit_status(153 linux
  "In a shell, when `SIGXFSZ` ended the program: the report went past the file size limit
  (`ulimit -f`); the file holds the report's first bytes, up to the limit.")
