// SPDX-License-Identifier: MIT
// The program on a terminal, whose standard output its C library buffers by lines: a terminal
// that hangs up after the program's first strings must still give the failure's exit status and
// the reason, and a controlling terminal that hangs up ends the program by SIGHUP, which it does
// not catch. The program tests in CMake check every other destination.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_under_test.h"

// The environment the child inherits; POSIX declares it in no header.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

// A descriptor closed when it goes out of scope, unless closed before.
struct owned_descriptor {
    int descriptor = -1;

    explicit owned_descriptor(int owned) : descriptor(owned) {}
    owned_descriptor(const owned_descriptor&) = delete;
    owned_descriptor& operator=(const owned_descriptor&) = delete;
    ~owned_descriptor() { close(); }

    void close() {
        if (descriptor != -1) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
};

// Owns posix_spawn's two records for the length of one start.
struct spawn_records {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};

    spawn_records() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    spawn_records(const spawn_records&) = delete;
    spawn_records& operator=(const spawn_records&) = delete;
    ~spawn_records() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

// Appends what a descriptor holds, waiting for it until the deadline; false once it has ended.
bool read_some(int descriptor, std::chrono::steady_clock::time_point deadline, std::string& text) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{descriptor, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    std::array<char, 4096> buffer{};
    const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
    if (got <= 0) {
        return false;
    }
    text.append(buffer.data(), static_cast<std::size_t>(got));
    return true;
}

// Fills the terminal with text that nobody reads, until it takes no more even once the terminal
// has moved what it holds along; then reads `room` bytes back, so that a writer finds room for
// about that much and no more.
// `ends` holds the terminal's other end (which reads) and a descriptor of the terminal itself
// (which writes, without waiting).
struct terminal_ends {
    int reader;
    int writer;
};

bool fill_leaving_room(terminal_ends ends, std::size_t room) {
    const std::string filler(256, 'f');
    for (int settled = 0; settled < 3;) {
        const ssize_t wrote = ::write(ends.writer, filler.data(), filler.size());
        if (wrote > 0) {
            settled = 0;
            continue;
        }
        if (wrote == -1 && errno != EAGAIN) {
            return false;
        }
        ++settled;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string taken;
    while (taken.size() < room) {
        std::array<char, 256> buffer{};
        const ssize_t got =
            ::read(ends.reader, buffer.data(), std::min(buffer.size(), room - taken.size()));
        if (got <= 0) {
            return false;
        }
        taken.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return true;
}

// The state letter of a process in /proc ('S' while it waits), or '?' when it cannot be read.
char process_state(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    return name_end != std::string::npos && name_end + 2 < line.size() ? line[name_end + 2] : '?';
}

struct terminal_run {
    std::string no_terminal;  // why there is no pseudo-terminal, when the machine has none
    bool finished = false;    // false when the program outlasted the run bound and was killed
    int status = 0;           // as waitpid gives it
    std::string err;
};

// Skips the test with the reason, as every check here skips where the machine lacks what it
// needs, or fails it where BRACKET_REPORT_NO_SKIP is set, as CI sets it. The caller returns next.
void skip_with(const std::string& reason) {
    const char* const no_skip = std::getenv("BRACKET_REPORT_NO_SKIP");
    if (no_skip != nullptr && *no_skip != '\0') {
        ADD_FAILURE() << reason << " (and BRACKET_REPORT_NO_SKIP is set, so the test fails)";
        return;
    }
    GTEST_SKIP() << reason;
}

// Whether the terminal is only the program's standard output, or also the controlling terminal of
// the program's session.
enum class terminal_role { only_output, controlling };

// Starts the program with its standard output on a pseudo-terminal that has room for its first
// strings but not for the whole report, waits until the program waits for more room, and then
// closes the terminal's other end, as a terminal window that is closed does.

terminal_run run_until_the_terminal_hangs_up(terminal_role role) {
    // A machine without pseudo-terminals (a container with no /dev/pts of its own) fails one of
    // these steps; the test is then skipped, with the reason.
    const auto no_terminal = [](const char* step) {
        terminal_run run;
        run.no_terminal =
            std::string("no pseudo-terminal here: ") + step + ": " + std::strerror(errno);
        return run;
    };
    owned_descriptor terminal(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (terminal.descriptor == -1) {
        return no_terminal("posix_openpt");
    }
    if (::grantpt(terminal.descriptor) != 0 || ::unlockpt(terminal.descriptor) != 0) {
        return no_terminal("grantpt or unlockpt");
    }
    const char* const name = ::ptsname(terminal.descriptor);
    if (name == nullptr) {
        return no_terminal("ptsname");
    }
    const std::string terminal_name = name;
    owned_descriptor filler(
        ::open(terminal_name.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (filler.descriptor == -1) {
        return no_terminal(terminal_name.c_str());
    }
    // Room for about ten of the report's strings: the first string reaches the terminal, and the
    // report, some 6,000 bytes, does not.
    constexpr std::size_t room = 1024;
    if (!fill_leaving_room({terminal.descriptor, filler.descriptor}, room)) {
        ADD_FAILURE() << "could not fill the pseudo-terminal: " << std::strerror(errno);
        return {};
    }
    std::array<int, 2> err_pipe{-1, -1};
    if (::pipe2(err_pipe.data(), O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return {};
    }
    owned_descriptor err_read(err_pipe[0]);
    owned_descriptor err_write(err_pipe[1]);

    // As the controlling terminal, the child leads a session of its own, which posix_spawn makes
    // before it opens the files, and opens the terminal without O_NOCTTY and for reading too
    // (Linux gives a terminal opened only for writing to no session), as a terminal window's shell
    // has it.
    const bool controlling = role == terminal_role::controlling;
    spawn_records records;
    posix_spawn_file_actions_addopen(&records.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&records.actions, STDOUT_FILENO, terminal_name.c_str(),
                                     controlling ? O_RDWR : O_WRONLY | O_NOCTTY, 0);
    posix_spawn_file_actions_adddup2(&records.actions, err_write.descriptor, STDERR_FILENO);
    // A hangup must not end the child by a signal whose action or mask it inherited.
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    sigaddset(&default_signals, SIGHUP);
    posix_spawnattr_setsigdefault(&records.attributes, &default_signals);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    posix_spawnattr_setsigmask(&records.attributes, &no_signals);
    const short session = controlling ? POSIX_SPAWN_SETSID : 0;
    posix_spawnattr_setflags(
        &records.attributes,
        static_cast<short>(session | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));

    // A cross-built program is started through its emulator, which takes it as an argument.
    std::vector<std::string> words = emulator_words();
    words.emplace_back(program_path);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawn_error = posix_spawn(&child, argv.front(), &records.actions, &records.attributes,
                                        argv.data(), environ);
    err_write.close();
    if (spawn_error != 0) {
        ADD_FAILURE() << "could not start " << words.front() << ": " << std::strerror(spawn_error);
        return {};
    }

    terminal_run run;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(program_run_bound_seconds);
    // The program waits once the room is used up; it is seen waiting twice, some time apart, so
    // that a pause at its start is not taken for it.
    for (int seen_waiting = 0; seen_waiting < 2 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen_waiting = process_state(child) == 'S' ? seen_waiting + 1 : 0;
    }
    terminal.close();
    filler.close();

    while (read_some(err_read.descriptor, deadline, run.err)) {
    }
    for (;;) {
        const pid_t waited = ::waitpid(child, &run.status, WNOHANG);
        if (waited == child) {
            run.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &run.status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return run;
}

// On a terminal the C library writes each line as it ends, and a failed write there can show
// only in the stream's error flag; the reason must survive that.
TEST(bracket_report_program, gives_the_reason_when_its_terminal_hangs_up) {
    const terminal_run run = run_until_the_terminal_hangs_up(terminal_role::only_output);
    if (!run.no_terminal.empty()) {
        skip_with(run.no_terminal);
        return;
    }
    ASSERT_TRUE(run.finished) << "the program outlasted " << program_run_bound_seconds << " s";
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(WEXITSTATUS(run.status), failure_status);
    EXPECT_EQ(run.err,
              std::string(failure_message) + failure_reason_separator + std::strerror(EIO) + "\n");
}

// The kernel sends SIGHUP to the session whose controlling terminal hangs up; the program leaves
// it to its default action, as cat does, so it ends by that signal (129 in a shell), silently.
TEST(bracket_report_program, ends_by_sighup_when_its_controlling_terminal_hangs_up) {
    const terminal_run run = run_until_the_terminal_hangs_up(terminal_role::controlling);
    if (!run.no_terminal.empty()) {
        skip_with(run.no_terminal);
        return;
    }
    ASSERT_TRUE(run.finished) << "the program outlasted " << program_run_bound_seconds << " s";
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "exited with status " << WEXITSTATUS(run.status);
    EXPECT_EQ(WTERMSIG(run.status), SIGHUP) << "ended by signal " << WTERMSIG(run.status);
    EXPECT_EQ(run.err, "");
}

}  // namespace
