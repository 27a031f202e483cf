# SPDX-License-Identifier: MIT
"""A terminal that hangs up while the program writes to it, under wine, checked as wine's limit.

    python3 wine_terminal_hangup.py RUN_BOUND EMULATOR... PROGRAM

The program's standard output is a pseudo-terminal that is not its controlling one (it runs in a
session of its own), filled until it has room for about ten strings. Once the program has had time
to use up that room, the terminal hangs up: its other end is closed. Natively the next write fails, and the
program exits 1 with "Input/output error". Under wine the program writes through wine's console,
which takes the failure for its own: the program exits 0 with nothing on standard error. That is
what this checks, so that a change in wine shows.
"""

import fcntl
import os
import pty
import subprocess
import sys
import time

ROOM = 1024  # bytes the terminal has room for when the program starts
FILL_TIME = 2  # seconds the program has to fill that room before the terminal hangs up


def main():
    run_bound = float(sys.argv[1])
    command = sys.argv[2:]
    reader, terminal = pty.openpty()
    # The terminal is filled without its reader taking anything, then gives back ROOM bytes.
    flags = fcntl.fcntl(terminal, fcntl.F_GETFL)
    fcntl.fcntl(terminal, fcntl.F_SETFL, flags | os.O_NONBLOCK)
    try:
        while True:
            os.write(terminal, b"x" * 64)
    except BlockingIOError:
        pass
    fcntl.fcntl(terminal, fcntl.F_SETFL, flags)
    taken = 0
    while taken < ROOM:
        taken += len(os.read(reader, ROOM - taken))

    program = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=terminal,
                               stderr=subprocess.PIPE, start_new_session=True)
    os.close(terminal)
    # wine's console, a process of its own, writes for the program, and how much the terminal
    # holds cannot be read past its first 4 KiB: the program is given time to use up the room.
    time.sleep(FILL_TIME)
    if program.poll() is not None:
        print(f"the program ended (status {program.returncode}) before the terminal hung up, "
              f"though the terminal had room for {ROOM} bytes only")
        return 1
    os.close(reader)
    hung_up = time.monotonic()
    try:
        _, err = program.communicate(timeout=run_bound)
    except subprocess.TimeoutExpired:
        program.kill()
        program.communicate()
        print(f"the program did not end within {run_bound} s of the hang-up, so it was killed")
        return 1
    print(f"the program ended {time.monotonic() - hung_up:.2f} s after the hang-up")

    failed = 0
    if program.returncode != 0:
        print(f"the program ended with status {program.returncode}, not 0, wine's")
        failed = 1
    if err:
        print(f"the program wrote to standard error, where under wine it writes nothing: {err!r}")
        failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
