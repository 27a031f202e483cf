// SPDX-License-Identifier: MIT
// Prints the report that the model of a C library's rand makes:
//   model_report glibc|msvcrt|musl|newlib
// It makes the kept reports in tests/data, apart from the program.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rand_models.h"

int main(int argc, char** argv) {
    const std::string report = argc == 2 ? model_report_of(argv[1]) : std::string();
    if (report.empty()) {
        std::fputs("usage: model_report glibc|msvcrt|musl|newlib\n", stderr);
        return 2;
    }
    // Binary output, so that the bytes are the same on every platform.
    std::FILE* const out = std::freopen(nullptr, "wb", stdout);
    return out != nullptr && std::fwrite(report.data(), 1, report.size(), out) == report.size() &&
                   std::fflush(out) == 0
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
