// SPDX-License-Identifier: MIT
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "bracket_sequence.h"
#include "run_report.h"

int main() {
    // The reason the first write failed; errno may change before the run ends.
    int write_error = 0;
    run_report(
        [&write_error](std::string_view lines) {
            if (std::fwrite(lines.data(), 1, lines.size(), stdout) != lines.size() &&
                write_error == 0) {
                write_error = errno;
            }
        },
        [](std::int32_t length) { return generate_sequence(length); });

    // A report lost to a closed stream or a full disk must not end as a success.
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed && write_error == 0) {
        write_error = errno;
    }
    if (!flushed || std::ferror(stdout) != 0) {
        // With no error number there is no reason to give: strerror(0) would say "Success".
        if (write_error == 0) {
            std::fputs("bracket_report: the report could not be written\n", stderr);
        } else {
            std::fprintf(stderr, "bracket_report: the report could not be written: %s\n",
                         std::strerror(write_error));
        }
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
