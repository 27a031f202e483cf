// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "program_under_test.h"

// The environment the child inherits, extended per test; POSIX declares it in no header.
extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace {

// A pipe whose ends are closed when it goes out of scope, unless closed before.
struct pipe_ends {
    int read_end = -1;
    int write_end = -1;

    pipe_ends() {
        std::array<int, 2> ends{-1, -1};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
        }
        read_end = ends[0];
        write_end = ends[1];
    }
    pipe_ends(const pipe_ends&) = delete;
    pipe_ends& operator=(const pipe_ends&) = delete;
    ~pipe_ends() {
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

// Reads what a descriptor holds as it comes, until its writers have closed it or the deadline.
void read_until_closed(int descriptor, std::chrono::steady_clock::time_point deadline,
                       std::string& text) {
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
        text.append(buffer.data(),
                    std::min(static_cast<std::size_t>(got), kept_output - text.size()));
    }
}

// Waits for the child until the deadline; past it, kills and reaps the child and throws.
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

}  // namespace

program_run run_program(const run_setup& setup) {
    pipe_ends input;
    pipe_ends out;
    pipe_ends err;
    // The input waits in the pipe, whose write end stays open: a program that read it would
    // wait for more and outlast the bound.
    if (::write(input.write_end, setup.input.data(), setup.input.size()) !=
        static_cast<ssize_t>(setup.input.size())) {
        throw std::runtime_error("the input did not fit in the pipe");
    }

    spawn_records records;
    posix_spawn_file_actions_adddup2(&records.actions, input.read_end, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&records.actions, err.write_end, STDERR_FILENO);
    switch (setup.target) {
        case stdout_target::captured:
            posix_spawn_file_actions_adddup2(&records.actions, out.write_end, STDOUT_FILENO);
            break;
        case stdout_target::reader_gone:
            pipe_ends::close(out.read_end);
            posix_spawn_file_actions_adddup2(&records.actions, out.write_end, STDOUT_FILENO);
            break;
        case stdout_target::closed:
            posix_spawn_file_actions_addclose(&records.actions, STDOUT_FILENO);
            break;
        case stdout_target::full_device:
            posix_spawn_file_actions_addopen(&records.actions, STDOUT_FILENO, "/dev/full", O_WRONLY,
                                             0);
            break;
        case stdout_target::invalid_handle:
        case stdout_target::reader_leaves_early:
            throw std::invalid_argument("that destination is made only on Windows");
    }

    // The child gets the default action for a broken pipe, as from a shell.
    sigset_t default_signals;
    sigemptyset(&default_signals);
    sigaddset(&default_signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&records.attributes, &default_signals);
    posix_spawnattr_setflags(&records.attributes, POSIX_SPAWN_SETSIGDEF);

    // A cross-built program is started through its emulator, which takes it as an argument.
    std::vector<std::string> argument_texts = emulator_words();
    argument_texts.emplace_back(program_path);
    argument_texts.insert(argument_texts.end(), setup.arguments.begin(), setup.arguments.end());
    const std::string started = argument_texts.front();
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

    pid_t child = 0;
    const int spawn_error = posix_spawn(&child, started.c_str(), &records.actions,
                                        &records.attributes, argv.data(), envp.data());
    // The child holds the write ends now: each pipe reads as ended once the child has closed it.
    pipe_ends::close(out.write_end);
    pipe_ends::close(err.write_end);
    if (spawn_error != 0) {
        throw std::runtime_error("could not start " + started + ": " + std::strerror(spawn_error));
    }
    program_run run;
    const auto deadline = std::chrono::steady_clock::now() + run_bound;
    if (out.read_end != -1) {
        read_until_closed(out.read_end, deadline, run.out);
    }
    const int status = wait_for(child, deadline);
    read_until_closed(err.read_end, deadline, run.err);
    run.exited = WIFEXITED(status);
    run.exit_status = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    int unread = 0;
    EXPECT_EQ(::ioctl(input.read_end, FIONREAD, &unread), 0) << std::strerror(errno);
    run.input_left = static_cast<std::size_t>(unread);
    return run;
}

std::string without_platform_line_ends(const std::string& out) { return out; }

std::vector<unwritable_destination> unwritable_destinations() {
    return {{"full_device", stdout_target::full_device, std::strerror(ENOSPC)},
            {"closed", stdout_target::closed, std::strerror(EBADF)}};
}
