// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "bracket_sequence.h"
#include "run_report.h"

namespace {

// The words and the exit status of a failure, which cmake/failure_message.cmake gives.
constexpr const char* failure_message = BRACKET_REPORT_FAILURE_MESSAGE;
constexpr const char* failure_reason_separator = BRACKET_REPORT_FAILURE_REASON_SEPARATOR;
constexpr int failure_status = BRACKET_REPORT_FAILURE_STATUS;

// Ends the program after the first failed write, flush or close of standard output, with one line
// that gives `reason` (an errno value, or 0 for none). std::_Exit, unlike exit or a return from
// main, leaves standard output unflushed (POSIX's and Microsoft's C libraries say so): what a
// failed stream still held would otherwise reach the destination after the bytes that were lost,
// and it would no longer hold the report's beginning.
[[noreturn]] void end_unwritten(int reason) {
    // With no error number there is no reason to give: strerror(0) would say "Success".
    if (reason == 0) {
        std::fprintf(stderr, "%s\n", failure_message);
    } else {
        std::fprintf(stderr, "%s%s%s\n", failure_message, failure_reason_separator,
                     std::strerror(reason));
    }
    std::fflush(stderr);
    std::_Exit(failure_status);
}

}  // namespace

int main() {
    // The reason the write failed, taken at once: errno may change before the run ends.
    int write_error = 0;
    const bool taken = run_report(
        [&write_error](std::string_view lines) {
            const bool short_write =
                std::fwrite(lines.data(), 1, lines.size(), stdout) != lines.size();
            // A line-buffered stream (a terminal) takes in every byte and shows a failed flush at a
            // line end only by its error flag, while errno still holds the reason.
            if (short_write || std::ferror(stdout) != 0) {
                write_error = errno;
                return false;
            }
            return true;
        },
        [](std::int32_t length) { return generate_sequence(length); });
    if (!taken) {
        end_unwritten(write_error);
    }

    // A report lost to a closed stream, a full disk or an error that only closing reports (as on
    // some network file systems) must not end as a success, so the stream is flushed and then
    // closed, and both are checked: some C runtimes' fclose does not tell of a failed flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        end_unwritten(errno);
    }
    if (std::fclose(stdout) != 0) {
        end_unwritten(errno);
    }
    return EXIT_SUCCESS;
}
