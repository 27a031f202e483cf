#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bracket_sequence.h"
#include "report_checks.h"

extern char** environ;  // the environment the child inherits, extended per test

namespace {

enum class stdout_target { file, full_device, closed, broken_pipe };

struct child_run {
    bool exited = false;
    int exit_status = -1;
    int signal = 0;
    std::string out;
    std::string err;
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
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(descriptor(), buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        EXPECT_EQ(got, 0) << std::strerror(errno);
        return text;
    }
};

// Runs the built program with the given arguments, extra environment, standard input and
// destination for standard output, and collects what it wrote and how it ended.
child_run run_program(stdout_target target = stdout_target::file,
                      const std::vector<std::string>& arguments = {},
                      const std::vector<std::string>& extra_environment = {},
                      const std::string& input = "") {
    const scratch_file in;
    const scratch_file out;
    const scratch_file err;
    in.write_all(input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.descriptor(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.descriptor(), STDERR_FILENO);
    int pipe_ends[2] = {-1, -1};
    switch (target) {
        case stdout_target::file:
            posix_spawn_file_actions_adddup2(&actions, out.descriptor(), STDOUT_FILENO);
            break;
        case stdout_target::full_device:
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
            break;
        case stdout_target::closed:
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
            break;
        case stdout_target::broken_pipe:
            EXPECT_EQ(::pipe(pipe_ends), 0);
            ::close(pipe_ends[0]);
            posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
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

    std::vector<std::string> argument_texts{BRACKET_REPORT_PATH};
    argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argument_texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment_texts = extra_environment;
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
        posix_spawn(&child, BRACKET_REPORT_PATH, &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pipe_ends[1] != -1) {
        ::close(pipe_ends[1]);
    }
    if (spawn_error != 0) {
        ADD_FAILURE() << "could not start " << BRACKET_REPORT_PATH << ": "
                      << std::strerror(spawn_error);
        return run;
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    run.exited = WIFEXITED(status);
    run.exit_status = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.out = out.read_all();
    run.err = err.read_all();
    return run;
}

TEST(bracket_report_program, prints_a_complete_report_and_exits_zero) {
    const child_run run = run_program();
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<report_pair> pairs = split_report(run.out);
    for (const report_pair& pair : pairs) {
        ASSERT_EQ(pair.index_line.size(), 102U) << pair.index_line;
        ASSERT_EQ(pair.index_line.find_first_not_of("(){}[]", 2), std::string::npos)
            << pair.index_line;
    }
    expect_complete_run(pairs);
}

// The child's rand is unseeded; seeding with 1 puts this process's rand in that same state, so
// generating here must give the child's strings one after another, rejected ones included.
TEST(bracket_report_program, prints_the_strings_the_unseeded_generator_makes) {
    const child_run run = run_program();
    ASSERT_EQ(run.exit_status, 0);
    const std::vector<report_pair> pairs = split_report(run.out);
    ASSERT_FALSE(pairs.empty());
    std::srand(1);
    for (const report_pair& pair : pairs) {
        const generated_sequence expected = generate_sequence(100);
        ASSERT_EQ(pair.index_line.substr(2), expected.text);
        ASSERT_EQ(pair.verdict_line, expected.balanced ? "O" : "X") << expected.text;
    }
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
    const child_run given =
        run_program(stdout_target::file, {"--help", "-n", "3", "seed=7"},
                    {"BRACKET_REPORT=1", "LC_ALL=C.UTF-8", "POSIXLY_CORRECT=1"}, "7\nOOOOO\n");
    ASSERT_TRUE(given.exited);
    EXPECT_EQ(given.exit_status, 0);
    EXPECT_EQ(given.err, "");
    ASSERT_FALSE(plain.out.empty());
    EXPECT_EQ(given.out, plain.out);
}

struct unwritable_case {
    const char* name;
    stdout_target target;
    int expected_error;
};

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
