// SPDX-License-Identifier: MIT
// The program started by CreateProcess with standard handles of the test's own, for what only a
// Windows parent can give it: a pipe whose reader has gone or leaves early, a handle that no
// longer exists, and an invalid one. The program tests in CMake check the rest.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>

#include "program_under_test.h"
#include "report_checks.h"

namespace {

// The Microsoft C runtime writes its standard output in pieces of this size; the report is larger.
constexpr std::size_t runtime_buffer_size = 4096;
// Far more than any complete report; what an endless run prints beyond it is dropped.
constexpr std::size_t kept_output = std::size_t{1} << 20;

// Where the program's standard output goes.
enum class stdout_target {
    reader_gone,  // a pipe whose read end is closed before the program starts
    // a pipe that holds each write until it is read, whose reader takes the first piece of output
    // that the C runtime writes and then closes its end, so that only the final flush fails
    reader_leaves_early,
    closed,          // the value of a handle that was closed before the program started
    invalid_handle,  // INVALID_HANDLE_VALUE
};

struct program_run {
    int exit_status = -1;
    std::string out;  // the bytes as written, line ends included
    std::string err;
};

// A handle closed when it goes out of scope, unless closed before.
struct owned_handle {
    HANDLE handle = nullptr;

    owned_handle() = default;
    explicit owned_handle(HANDLE owned) : handle(owned) {}
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;
    ~owned_handle() { close(); }

    void close() {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
        handle = nullptr;
    }
};

// A pipe whose read end stays with the test; only `child_end` is inherited by the program.
struct handle_pipe {
    owned_handle read_end;
    owned_handle write_end;

    // A pipe of the smallest size holds a write until the test has read it.
    explicit handle_pipe(bool child_reads, DWORD size = 0) {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        if (CreatePipe(&read_end.handle, &write_end.handle, &inheritable, size) == 0) {
            throw std::runtime_error("CreatePipe failed: " + std::to_string(GetLastError()));
        }
        HANDLE kept = child_reads ? write_end.handle : read_end.handle;
        SetHandleInformation(kept, HANDLE_FLAG_INHERIT, 0);
    }
};

// Appends what a pipe holds now, up to `limit` bytes in all, without waiting for more.
void read_available(HANDLE pipe, std::string& text, std::size_t limit) {
    DWORD available = 0;
    while (text.size() < limit &&
           PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) != 0 && available > 0) {
        available = static_cast<DWORD>(std::min<std::size_t>(available, limit - text.size()));
        std::string buffer(available, '\0');
        DWORD got = 0;
        if (ReadFile(pipe, buffer.data(), available, &got, nullptr) == 0 || got == 0) {
            return;
        }
        text.append(buffer.data(), got);
    }
}

// Runs the built program with its standard output sent to `target`, and collects what it wrote
// and how it ended. A program still running after the run bound is killed, and the test fails.
program_run run_program(stdout_target target) {
    const std::chrono::seconds run_bound{program_run_bound_seconds};
    // A reader that leaves early takes the first of the runtime's pieces of output, so that the
    // program's next write, the one its final flush makes, finds the reader gone.
    const std::size_t leave_after =
        target == stdout_target::reader_leaves_early ? runtime_buffer_size : kept_output;
    handle_pipe out(false, target == stdout_target::reader_leaves_early ? 1 : 0);
    handle_pipe err(false);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdError = err.write_end.handle;
    switch (target) {
        case stdout_target::reader_leaves_early:
            startup.hStdOutput = out.write_end.handle;
            break;
        case stdout_target::reader_gone:
            out.read_end.close();
            startup.hStdOutput = out.write_end.handle;
            break;
        case stdout_target::closed: {
            // The value of a handle that no longer exists, in the test or in the program.
            handle_pipe gone(false);
            startup.hStdOutput = gone.write_end.handle;
            break;
        }
        case stdout_target::invalid_handle:
            startup.hStdOutput = INVALID_HANDLE_VALUE;
            break;
    }

    std::string line = std::string("\"") + program_path + "\"";
    PROCESS_INFORMATION started{};
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &started) == 0) {
        throw std::runtime_error("could not start " + line + ": error " +
                                 std::to_string(GetLastError()));
    }
    const owned_handle process(started.hProcess);
    const owned_handle thread(started.hThread);
    // The program holds the write ends now: each pipe reads as ended once the program has gone.
    out.write_end.close();
    err.write_end.close();

    program_run run;
    const auto deadline = std::chrono::steady_clock::now() + run_bound;
    for (;;) {
        if (out.read_end.handle != nullptr) {
            // The runtime counts its pieces in the program's own bytes, before it puts "\r"
            // before each "\n".
            const auto program_bytes = [&run] {
                return run.out.size() -
                       static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\r'));
            };
            read_available(out.read_end.handle, run.out,
                           run.out.size() + leave_after - std::min(leave_after, program_bytes()));
            // The reader leaves once the program's next write has begun, so that the write before
            // it has been read whole and has returned.
            DWORD waiting = 0;
            if (program_bytes() >= leave_after &&
                PeekNamedPipe(out.read_end.handle, nullptr, 0, nullptr, &waiting, nullptr) != 0 &&
                waiting > 0) {
                out.read_end.close();
            }
        }
        read_available(err.read_end.handle, run.err, kept_output);
        if (WaitForSingleObject(process.handle, 1) == WAIT_OBJECT_0) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            TerminateProcess(process.handle, 1);
            WaitForSingleObject(process.handle, INFINITE);
            ADD_FAILURE() << "the program did not finish within " << run_bound.count()
                          << " s, so it was killed";
            return run;
        }
    }
    if (out.read_end.handle != nullptr) {
        read_available(out.read_end.handle, run.out, kept_output);
    }
    read_available(err.read_end.handle, run.err, kept_output);

    DWORD status = 0;
    EXPECT_NE(GetExitCodeProcess(process.handle, &status), 0);
    run.exit_status = static_cast<int>(status);
    return run;
}

struct unwritable_destination {
    const char* name;
    stdout_target target;
    std::string reason;  // the reason the program must give, as the C runtime words it; empty
                         // where the runtime gives no one reason
};

void PrintTo(const unwritable_destination& row, std::ostream* out) { *out << row.name; }

class unwritable_report : public testing::TestWithParam<unwritable_destination> {};

// A report that cannot be written in full ends in the failure's exit status and one line on
// standard error that says why, and whatever reached a reader is the start of the report.
TEST_P(unwritable_report, fails_with_one_line_that_says_why) {
    const program_run run = run_program(GetParam().target);
    EXPECT_EQ(run.exit_status, failure_status);
    const std::string err = without_crlf(run.err);
    const std::string start = std::string(failure_message) + failure_reason_separator;
    ASSERT_GT(err.size(), start.size() + 1) << err;
    EXPECT_EQ(err.substr(0, start.size()), start) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
    if (!GetParam().reason.empty()) {
        EXPECT_EQ(err.substr(start.size()), GetParam().reason + "\n");
    }
    std::ifstream kept_file(kept_report_path, std::ios::binary);
    ASSERT_TRUE(kept_file) << "cannot read " << kept_report_path;
    const std::string kept{std::istreambuf_iterator<char>(kept_file),
                           std::istreambuf_iterator<char>()};
    EXPECT_LT(run.out.size(), kept.size());
    EXPECT_EQ(run.out, kept.substr(0, run.out.size()));
}

// A handle that is not there is a bad file descriptor to the Microsoft C runtime, which the test
// shares with the program. A pipe with no reader gives the reason the runtime maps the system's
// error to: wine's msvcrt.dll gives "Invalid argument", its limit, held here so that a change
// shows; for a write under way ("Broken pipe" or that) any reason will do.
INSTANTIATE_TEST_SUITE_P(
    destinations, unwritable_report,
    testing::Values(
        unwritable_destination{"reader_gone", stdout_target::reader_gone, std::strerror(EINVAL)},
        unwritable_destination{"reader_leaves_early", stdout_target::reader_leaves_early, ""},
        unwritable_destination{"closed", stdout_target::closed, std::strerror(EBADF)},
        unwritable_destination{"invalid_handle", stdout_target::invalid_handle,
                               std::strerror(EBADF)}),
    [](const testing::TestParamInfo<unwritable_destination>& test_case) {
        return std::string(test_case.param.name);
    });

}  // namespace
