// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_under_test.h"

namespace {

// The Microsoft C runtime writes its standard output in pieces of this size; the report is larger.
constexpr std::size_t runtime_buffer_size = 4096;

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
void read_available(HANDLE pipe, std::string& text, std::size_t limit = kept_output) {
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

// The command line that gives the program its arguments one by one, as its C runtime splits it.
std::string command_line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (word.find('"') != std::string::npos) {
            throw std::invalid_argument("an argument with a quote needs escaping: " + word);
        }
        line += (line.empty() ? "\"" : " \"") + word + "\"";
    }
    return line;
}

// The test's environment with `extra` added, as CreateProcess takes it.
std::string environment_block(const std::vector<std::string>& extra) {
    std::string block;
    char* const inherited = GetEnvironmentStringsA();
    for (const char* variable = inherited; *variable != '\0';) {
        const std::string text(variable);
        block += text;
        block += '\0';
        variable += text.size() + 1;
    }
    FreeEnvironmentStringsA(inherited);
    for (const std::string& text : extra) {
        block += text;
        block += '\0';
    }
    block += '\0';
    return block;
}

}  // namespace

program_run run_program(const run_setup& setup) {
    // A reader that leaves early takes the first of the runtime's pieces of output, so that the
    // program's next write, the one its final flush makes, finds the reader gone.
    const std::size_t leave_after =
        setup.target == stdout_target::reader_leaves_early ? runtime_buffer_size : kept_output;
    handle_pipe input(true);
    handle_pipe out(false, setup.target == stdout_target::reader_leaves_early ? 1 : 0);
    handle_pipe err(false);
    // The input waits in the pipe, whose write end stays open: a program that read it would
    // wait for more and outlast the bound.
    DWORD written = 0;
    if (!setup.input.empty() &&
        (WriteFile(input.write_end.handle, setup.input.data(),
                   static_cast<DWORD>(setup.input.size()), &written, nullptr) == 0 ||
         written != setup.input.size())) {
        throw std::runtime_error("the input did not fit in the pipe");
    }

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.read_end.handle;
    startup.hStdError = err.write_end.handle;
    switch (setup.target) {
        case stdout_target::captured:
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
        case stdout_target::full_device:
            throw std::invalid_argument("Windows has no full device to give the program");
    }

    std::vector<std::string> words = emulator_words();
    words.emplace_back(program_path);
    words.insert(words.end(), setup.arguments.begin(), setup.arguments.end());
    std::string line = command_line(words);
    std::string environment = environment_block(setup.extra_environment);
    PROCESS_INFORMATION started{};
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, environment.data(), nullptr,
                       &startup, &started) == 0) {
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
        read_available(err.read_end.handle, run.err);
        if (WaitForSingleObject(process.handle, 1) == WAIT_OBJECT_0) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            TerminateProcess(process.handle, 1);
            WaitForSingleObject(process.handle, INFINITE);
            throw std::runtime_error("the program did not finish within " +
                                     std::to_string(run_bound.count()) + " s, so it was killed");
        }
    }
    if (out.read_end.handle != nullptr) {
        read_available(out.read_end.handle, run.out);
    }
    read_available(err.read_end.handle, run.err);

    DWORD status = 0;
    EXPECT_NE(GetExitCodeProcess(process.handle, &status), 0);
    run.exited = true;
    run.exit_status = static_cast<int>(status);
    DWORD unread = 0;
    EXPECT_NE(PeekNamedPipe(input.read_end.handle, nullptr, 0, nullptr, &unread, nullptr), 0);
    run.input_left = unread;
    return run;
}

std::string without_platform_line_ends(const std::string& out) {
    std::string report;
    for (std::size_t at = 0; at < out.size(); ++at) {
        const bool carriage_return_before_newline =
            out[at] == '\r' && at + 1 < out.size() && out[at + 1] == '\n';
        if (carriage_return_before_newline) {
            continue;
        }
        const bool newline_after_carriage_return = out[at] == '\n' && at > 0 && out[at - 1] == '\r';
        if ((out[at] == '\n' && !newline_after_carriage_return) || out[at] == '\r') {
            ADD_FAILURE() << "a line end other than CRLF at byte " << at;
        }
        report += out[at];
    }
    return report;
}

// A handle that is not there is a bad file descriptor to the Microsoft C runtime, which the test
// shares with the program. A pipe with no reader gives whatever reason the runtime maps the
// system's error to (under wine, "Invalid argument", or "Broken pipe" for a write under way), so
// any reason will do there.
std::vector<unwritable_destination> unwritable_destinations() {
    return {{"reader_gone", stdout_target::reader_gone, ""},
            {"reader_leaves_early", stdout_target::reader_leaves_early, ""},
            {"closed", stdout_target::closed, std::strerror(EBADF)},
            {"invalid_handle", stdout_target::invalid_handle, std::strerror(EBADF)}};
}
