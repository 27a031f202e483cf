# SPDX-License-Identifier: MIT
# The program's exit statuses, written once: packaging/texts.cmake gives each platform kind's
# manual page or README.txt the statuses of that kind, and the README Linux's. Each
# status is given by exit_status(STATUS KINDS TEXT), with the kinds of platform whose programs end
# with it, what it means on one kind alone by exit_status_note(STATUS KIND TEXT), and what it
# means there instead by exit_status_text(STATUS KIND TEXT). The kinds
# are those of tools/platforms.cmake (linux, windows, wasi, baremetal); code is in `backticks`. A
# failed report's status is the program's, failure_status (cmake/failure_message.cmake).
exit_status(0 "linux windows wasi baremetal"
  "The whole report was written, and standard output was closed without an error.")
exit_status(${failure_status} "linux windows wasi baremetal"
  "The report could not be written in full, or closing standard output failed; one line on
  standard error says why. The program stops at the first write that fails, so what standard
  output got is the report's beginning, up to that write.")
exit_status_note(${failure_status} linux
  "Standard output closed, a full disk and a terminal that hung up (\"Input/output error\", see
  `129`) are such failures; the reason is the C library's, in English.")
exit_status_note(${failure_status} windows
  "Standard output closed, a full disk and a program reading the output that went away are such
  failures; the line gives the reason that the C runtime (`msvcrt.dll`) sets in `errno` when its
  first write fails.")
exit_status_note(${failure_status} wasi
  "Standard output closed, a full disk, a file past the size limit of `ulimit -f` and a reader
  that went away are such failures: Node.js ignores `SIGPIPE` and `SIGXFSZ`, so the program gets
  the error, \"Broken pipe\" or \"File too large\", rather than being ended by the signal. When
  standard error is a pipe whose reader went away, the line is lost and the status is still
  `1`.")
# Semihosting has no close of the host's standard output, and no error number for a write.
exit_status_text(0 baremetal "The whole report was written.")
exit_status_text(${failure_status} baremetal
  "The report could not be written in full; one line on standard error says so.")
exit_status_note(${failure_status} baremetal
  "A full disk, a closed standard output, a reader that went away (qemu ignores `SIGPIPE`) and
  any write of qemu's to the destination that fails are such failures. A semihosting write gives no error number, so the line gives a reason only where
  the C library has one of its own, and otherwise says only that the write failed. When standard
  error is a pipe whose reader went away, the line is lost and the status is still `1`.")
exit_status(141 linux
  "In a shell, when `SIGPIPE` ended the program, which prints nothing about it: the reader of a
  pipe went away (as `head` does once it has its lines) while the program still had more to
  write, or the line that says why the report could not be written found no reader. The whole
  report fits in a Linux pipe, so natively `bracket_report | head -1` ended with `0` in 200 of 200
  runs; under qemu-user it ended with `141` in 100 of 100 on arm64.")
exit_status(129 "linux wasi baremetal"
  "In a shell, when `SIGHUP` ended the program, which prints nothing about it: the terminal it was
  writing to hung up (its window was closed) while it still had more to write. The signal goes to
  the terminal's shell, which may pass it on, but the program's next write fails at once: so it
  often ends with `1` instead, the write's error as the reason, and nearly always under a script or
  `sh -c`, which pass nothing on. Even alone in its session it ended with `129` in 40 of 40 runs
  on a quiet machine but with `1` in 6 of 6 on a loaded one.")
exit_status_note(129 wasi
  "It is Node.js, which runs the program, that the signal ends.")
# qemu-system-arm ends with 0 on these signals; its launcher, run_semihosting.sh, ends by them.
exit_status_text(129 baremetal
  "In a shell, when `run_semihosting.sh` was sent `SIGHUP` (its terminal hung up): it passed the
  signal on to qemu and then ended by it. The report may be cut short. qemu itself ends with `0`
  on this signal, whatever the program had written, so a signal sent to qemu alone, or qemu run
  without the launcher, gives `0`.")
exit_status(130 baremetal
  "In a shell, the same for `SIGINT` (Ctrl-C).")
exit_status(143 baremetal
  "In a shell, the same for `SIGTERM` (`kill`).")
exit_status(153 linux
  "In a shell, when `SIGXFSZ` ended the program: the report went past the file size limit
  (`ulimit -f`); the file holds the report's first bytes, up to the limit.")
