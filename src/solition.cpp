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
    const auto keep_reason = [&write_error](bool failed) {
        if (failed && write_error == 0) {
            write_error = errno;
        }
    };
    run_report(
        [&keep_reason](std::string_view lines) {
            const bool short_write =
                std::fwrite(lines.data(), 1, lines.size(), stdout) != lines.size();
            // A line-buffered stream (a terminal) takes in every byte and shows a failed flush at a
            // line end only by its error flag, while errno still holds the reason.
            keep_reason(short_write || std::ferror(stdout) != 0);
        },
        [](std::int32_t length) { return generate_sequence(length); });

    // A report lost to a closed stream, a full disk or an error that only closing reports (as on
    // some network file systems) must not end as a success, so the stream is flushed and then
    // closed, and both are checked: some C runtimes' fclose does not tell of a failed flush.
    const bool flushed = std::fflush(stdout) == 0;
    keep_reason(!flushed);
    const bool written = flushed && std::ferror(stdout) == 0;
    const bool closed = std::fclose(stdout) == 0;
    keep_reason(!closed);
    if (!written || !closed) {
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
