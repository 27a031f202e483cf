// SPDX-License-Identifier: MIT
#ifndef PROGRAM_RUN_H
#define PROGRAM_RUN_H

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// A run takes milliseconds, even under emulation on a busy machine; one that outlasts this bound
// is taken for one that never ends.
constexpr std::chrono::seconds run_bound{15};
// Far more than any complete report; what an endless run prints beyond it is read and dropped.
constexpr std::size_t kept_output = std::size_t{1} << 20;

// Where the program's standard output goes.
enum class stdout_target {
    captured,        // a pipe that the test reads to its end
    reader_gone,     // a pipe whose read end is closed before the program starts
    closed,          // a descriptor or handle that was closed before the program started
    full_device,     // POSIX only: /dev/full, where every write fails for want of space
    invalid_handle,  // Windows only: INVALID_HANDLE_VALUE
    // Windows only: a pipe that holds each write until it is read, whose reader takes the first
    // piece of output that the C runtime writes and then closes its end
    reader_leaves_early,
};

struct run_setup {
    stdout_target target = stdout_target::captured;
    std::vector<std::string> arguments;
    std::vector<std::string> extra_environment;  // NAME=value, added to the test's environment
    std::string input;  // waits in a standard-input pipe that stays open for the whole run
};

// The plain setup with standard output sent to `target`.
inline run_setup sent_to(stdout_target target) {
    run_setup setup;
    setup.target = target;
    return setup;
}

struct program_run {
    bool exited = false;  // false when a signal ended the program
    int exit_status = -1;
    int signal = 0;
    std::string out;  // the bytes as written, line ends included
    std::string err;
    std::size_t input_left = 0;  // bytes of the input still unread when the program ended
};

// Runs the built program (through its emulator, for a cross build) as set up, and collects what
// it wrote and how it ended. A program still running after `run_bound` is killed, and the call
// throws.
program_run run_program(const run_setup& setup = {});

// The report as the program wrote it, with the platform's line ends taken back to "\n"; fails the
// test on any other line end.
std::string without_platform_line_ends(const std::string& out);

// A destination the program cannot write its report to on this platform.
struct unwritable_destination {
    const char* name;
    stdout_target target;
    std::string reason;  // the reason the program must give, as the C library words it; empty
                         // where the platform gives no one reason
};

std::vector<unwritable_destination> unwritable_destinations();

#endif
