// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "report_checks.h"

namespace {

// Far more than any complete report; a run that prints more is taken for one that never ends.
constexpr std::size_t kept_output = std::size_t{1} << 20;

struct program_run {
    int exit_status = -1;
    std::string out;  // exactly as written, line ends included
};

// Runs the built program through the command processor and reads its standard output in binary
// mode, so that line ends arrive as the program's C runtime wrote them.
program_run run_program() {
    // The command processor takes the program's quoted path inside one more pair of quotes.
    const std::string command = "\"\"" BRACKET_REPORT_PATH "\"\"";
    std::FILE* output = _popen(command.c_str(), "rb");
    if (output == nullptr) {
        ADD_FAILURE() << "could not start " << BRACKET_REPORT_PATH;
        return {};
    }
    program_run run;
    std::array<char, 65536> buffer{};
    std::size_t got = 0;
    while (run.out.size() < kept_output &&
           (got = std::fread(buffer.data(), 1, buffer.size(), output)) > 0) {
        run.out.append(buffer.data(), got);
    }
    run.exit_status = _pclose(output);
    return run;
}

// The report with its Windows line ends taken back to the "\n" the program wrote; fails the test
// on any "\n" without the "\r" that the C runtime's text mode puts before it.
std::string without_carriage_returns(const std::string& out) {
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

// One run serves the tests that read a report: each start of a program costs about a second
// under wine.
const program_run& first_run() {
    static const program_run run = run_program();
    return run;
}

TEST(windows_program, prints_a_complete_report_with_crlf_line_ends_and_exits_zero) {
    EXPECT_EQ(first_run().exit_status, 0);
    ASSERT_FALSE(first_run().out.empty());
    expect_complete_report(split_report(without_carriage_returns(first_run().out)));
}

// The test and the program share one C runtime, and so one rand.
TEST(windows_program, prints_the_strings_the_unseeded_rand_makes) {
    expect_the_unseeded_rand_strings(split_report(without_carriage_returns(first_run().out)));
}

TEST(windows_program, prints_the_same_report_on_every_run) {
    const program_run second = run_program();
    EXPECT_EQ(second.exit_status, 0);
    ASSERT_FALSE(first_run().out.empty());
    EXPECT_EQ(second.out, first_run().out);
}

}  // namespace
