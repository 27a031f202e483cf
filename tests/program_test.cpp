// SPDX-License-Identifier: MIT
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
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "report_checks.h"

// The environment the child inherits, extended per test; POSIX declares it in no header.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

// A run takes milliseconds; one that outlasts this bound is taken for one that never ends.
constexpr std::chrono::seconds run_bound{5};
// Far more than any complete report; what an endless run prints beyond it is read and dropped.
constexpr std::size_t kept_output = std::size_t{1} << 20;

enum class stdout_target { captured, full_device, closed, broken_pipe };

struct child_run {
    bool exited = false;
    int exit_status = -1;
    int signal = 0;
    std::string out;
    std::string err;
    off_t input_offset = -1;  // how far the child moved into its standard input
};

// A scratch file that the child writes into or reads from and the test reads back.
struct scratch_file {
    std::FILE* file = std::tmpfile();

    scratch_file() { EXPECT_NE(file, nullptr) << std::strerror(errno); }
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;
    ~scratch_file() {
        if (file != nullptr) {
            std::fclose(file);
        }
    }

    [[nodiscard]] int descriptor() const { return fileno(file); }

    void write_all(const std::string& text) const {
        EXPECT_EQ(::write(descriptor(), text.data(), text.size()),
                  static_cast<ssize_t>(text.size()));
        EXPECT_EQ(::lseek(descriptor(), 0, SEEK_SET), 0);
    }

    [[nodiscard]] std::string read_all() const {
        std::string text;
        EXPECT_EQ(::lseek(descriptor(), 0, SEEK_SET), 0);
        std::array<char, 4096> buffer{};
        ssize_t got = 0;
        while ((got = ::read(descriptor(), buffer.data(), buffer.size())) > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(got));
        }
        EXPECT_EQ(got, 0) << std::strerror(errno);
        return text;
    }
};

// A pipe whose ends are closed when it goes out of scope, unless closed before.
struct output_pipe {
    int read_end = -1;
    int write_end = -1;

    output_pipe() {
        std::array<int, 2> ends{-1, -1};
        EXPECT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0) << std::strerror(errno);
        read_end = ends[0];
        write_end = ends[1];
    }
    output_pipe(const output_pipe&) = delete;
    output_pipe& operator=(const output_pipe&) = delete;
    ~output_pipe() {
        close(read_end);
        close(write_end);
    }

    static void close(int& end) {
        if (end != -1) {
            ::close(end);
            end = -1;
        }
    }
};

// Reads the child's standard output as it comes, until the child closes it or the deadline.
void read_output(int descriptor, std::chrono::steady_clock::time_point deadline, std::string& out) {
    std::array<char, 65536> buffer{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{descriptor, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            return;
        }
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        if (got <= 0) {
            return;
        }
        out.append(buffer.data(),
                   std::min(static_cast<std::size_t>(got), kept_output - out.size()));
    }
}

// Waits for the child until the deadline; past it, kills and reaps the child and ends the test.
int wait_for(pid_t child, std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t waited = ::waitpid(child, &status, WNOHANG);
        if (waited == child) {
            return status;
        }
        if (waited == -1 && errno != EINTR) {
            throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            throw std::runtime_error("the program did not finish within " +
                                     std::to_string(run_bound.count()) + " s, so it was killed");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// What the child is given besides the destination of its standard output.
struct child_setup {
    std::vector<std::string> arguments;
    std::vector<std::string> extra_environment;
    std::string input;
};

// Runs the built program as set up, with its standard output sent to `target`, and collects what
// it wrote and how it ended.
child_run run_program(stdout_target target = stdout_target::captured,
                      const child_setup& setup = {}) {
    const scratch_file input;
    const scratch_file err;
    input.write_all(setup.input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.descriptor(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.descriptor(), STDERR_FILENO);
    output_pipe out;
    switch (target) {
        case stdout_target::captured:
            posix_spawn_file_actions_adddup2(&actions, out.write_end, STDOUT_FILENO);
            break;
        case stdout_target::full_device:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
            break;
        case stdout_target::closed:
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
            break;
        case stdout_target::broken_pipe:
            output_pipe::close(out.read_end);
            posix_spawn_file_actions_adddup2(&actions, out.write_end, STDOUT_FILENO);
            break;
    }

    // The child gets the default action for a broken pipe, as from a shell.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &default_signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // A cross-built program is started through its emulator, which takes it as an argument.
    std::vector<std::string> argument_texts{BRACKET_REPORT_EMULATOR};
    argument_texts.emplace_back(BRACKET_REPORT_PATH);
    const std::string started = argument_texts.front();
    argument_texts.insert(argument_texts.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<char*> argv;
    argv.reserve(argument_texts.size() + 1);
    for (std::string& text : argument_texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment_texts = setup.extra_environment;
    std::vector<char*> envp;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        envp.push_back(*variable);
    }
    for (std::string& text : environment_texts) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);

    child_run run;
    pid_t child = 0;
    const int spawn_error =
        posix_spawn(&child, started.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child holds the write end now: the pipe reads as ended once the child has closed it.
    output_pipe::close(out.write_end);
    if (spawn_error != 0) {
        throw std::runtime_error("could not start " + started + ": " + std::strerror(spawn_error));
    }
    const auto deadline = std::chrono::steady_clock::now() + run_bound;
    if (target == stdout_target::captured) {
        read_output(out.read_end, deadline, run.out);
    }
    const int status = wait_for(child, deadline);
    run.exited = WIFEXITED(status);
    run.exit_status = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.err = err.read_all();
    run.input_offset = ::lseek(input.descriptor(), 0, SEEK_CUR);
    return run;
}

TEST(bracket_report_program, prints_a_complete_report_and_exits_zero) {
    const child_run run = run_program();
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    expect_complete_report(split_report(run.out));
}

TEST(bracket_report_program, prints_the_strings_the_unseeded_rand_makes) {
    const child_run run = run_program();
    ASSERT_EQ(run.exit_status, 0);
    expect_the_unseeded_rand_strings(split_report(run.out));
}

// The C library whose rand made the kept report, and the one this test runs on.
constexpr const char* c_library() {
#if defined(__GLIBC__)
    return "glibc";
#elif defined(__APPLE__)
    return "Apple's libc";
#elif defined(__FreeBSD__)
    return "FreeBSD's libc";
#else
    return "a C library other than glibc (musl, say)";
#endif
}

// The whole report as it was made on glibc and published, kept in tests/data.
TEST(bracket_report_program, prints_the_report_kept_for_glibc) {
    if (std::string(c_library()) != "glibc") {
        GTEST_SKIP() << "the kept report was made by glibc's rand; this build runs on "
                     << c_library() << ", whose rand draws other values";
    }
    std::ifstream kept_file(BRACKET_REPORT_KEPT_REPORT, std::ios::binary);
    ASSERT_TRUE(kept_file) << "cannot read " << BRACKET_REPORT_KEPT_REPORT;
    const std::string kept{std::istreambuf_iterator<char>(kept_file),
                           std::istreambuf_iterator<char>()};
    const child_run run = run_program();
    ASSERT_EQ(run.exit_status, 0);
    if (run.out == kept) {
        SUCCEED();
        return;
    }
    // Names the first line that differs rather than printing both reports whole.
    const std::vector<std::string> printed_lines = split_lines(run.out);
    const std::vector<std::string> kept_lines = split_lines(kept);
    std::size_t line = 0;
    while (line < printed_lines.size() && line < kept_lines.size() &&
           printed_lines[line] == kept_lines[line]) {
        ++line;
    }
    const auto shown = [line](const std::vector<std::string>& lines) {
        return line < lines.size() ? lines[line] : std::string("(no such line)");
    };
    FAIL() << "line " << line + 1 << " differs from " << BRACKET_REPORT_KEPT_REPORT
           << "\n  printed: " << shown(printed_lines) << "\n     kept: " << shown(kept_lines)
           << "\n(" << run.out.size() << " bytes printed, " << kept.size() << " kept)";
}

TEST(bracket_report_program, prints_the_same_report_on_every_run) {
    const child_run first = run_program();
    const child_run second = run_program();
    ASSERT_EQ(first.exit_status, 0);
    ASSERT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
}

TEST(bracket_report_program, ignores_arguments_environment_and_input) {
    const child_run plain = run_program();
    const child_run given = run_program(
        stdout_target::captured,
        {.arguments = {"--help", "-n", "3", "seed=7"},
         .extra_environment = {"BRACKET_REPORT=1", "LC_ALL=C.UTF-8", "POSIXLY_CORRECT=1"},
         .input = "7\nOOOOO\n"});
    ASSERT_TRUE(given.exited);
    EXPECT_EQ(given.exit_status, 0);
    EXPECT_EQ(given.err, "");
    ASSERT_FALSE(plain.out.empty());
    EXPECT_EQ(given.out, plain.out);
    EXPECT_EQ(given.input_offset, 0) << "the program read its standard input";
}

struct unwritable_case {
    const char* name;
    stdout_target target;
    int expected_error;
};

void PrintTo(const unwritable_case& row, std::ostream* out) { *out << row.name; }

class unwritable_report : public testing::TestWithParam<unwritable_case> {};

TEST_P(unwritable_report, fails_with_one_line_that_says_why) {
    const child_run run = run_program(GetParam().target);
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
    EXPECT_EQ(run.exit_status, 1);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find("could not be written"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::strerror(GetParam().expected_error)), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(destinations, unwritable_report,
                         testing::Values(unwritable_case{"full_device", stdout_target::full_device,
                                                         ENOSPC},
                                         unwritable_case{"closed", stdout_target::closed, EBADF}),
                         [](const testing::TestParamInfo<unwritable_case>& test_case) {
                             return std::string(test_case.param.name);
                         });

// A reader that goes away ends the program the way it ends any filter, without a message.
TEST(bracket_report_program, ends_quietly_when_the_reader_has_gone) {
    const child_run run = run_program(stdout_target::broken_pipe);
    EXPECT_FALSE(run.exited);
    EXPECT_EQ(run.signal, SIGPIPE);
    EXPECT_EQ(run.err, "");
}

}  // namespace
