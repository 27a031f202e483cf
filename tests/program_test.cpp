// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "program_under_test.h"
#include "report_checks.h"

// Names a destination in the test's name and its failure messages.
void PrintTo(const unwritable_destination& row, std::ostream* out) { *out << row.name; }

namespace {

// One plain run serves every test that only reads a report: a start of the program costs about
// a second under wine.
const program_run& plain_run() {
    static const program_run run = run_program();
    return run;
}

TEST(bracket_report_program, prints_a_complete_report_and_exits_zero) {
    const program_run& run = plain_run();
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_FALSE(run.out.empty());
    expect_complete_report(split_report(without_platform_line_ends(run.out)));
}

// The test and the program share one C library, and so one rand.
TEST(bracket_report_program, prints_the_strings_the_unseeded_rand_makes) {
    ASSERT_EQ(plain_run().exit_status, 0);
    expect_the_unseeded_rand_strings(split_report(without_platform_line_ends(plain_run().out)));
}

// The whole report as its C library's rand makes it, kept in tests/data.
TEST(bracket_report_program, prints_the_report_kept_for_its_c_library) {
    if (std::string(kept_report_path).empty()) {
        GTEST_SKIP() << "no report is kept for " << c_library_name << ", whose rand draws "
                     << "values of its own";
    }
    std::ifstream kept_file(kept_report_path, std::ios::binary);
    ASSERT_TRUE(kept_file) << "cannot read " << kept_report_path;
    const std::string kept{std::istreambuf_iterator<char>(kept_file),
                           std::istreambuf_iterator<char>()};
    ASSERT_EQ(plain_run().exit_status, 0);
    const std::string& printed = plain_run().out;
    if (printed == kept) {
        SUCCEED();
        return;
    }
    // Names the first line that differs rather than printing both reports whole.
    const std::vector<std::string> printed_lines = split_lines(printed);
    const std::vector<std::string> kept_lines = split_lines(kept);
    std::size_t line = 0;
    while (line < printed_lines.size() && line < kept_lines.size() &&
           printed_lines[line] == kept_lines[line]) {
        ++line;
    }
    const auto shown = [line](const std::vector<std::string>& lines) {
        return line < lines.size() ? lines[line] : std::string("(no such line)");
    };
    FAIL() << "line " << line + 1 << " differs from " << kept_report_path
           << "\n  printed: " << shown(printed_lines) << "\n     kept: " << shown(kept_lines)
           << "\n(" << printed.size() << " bytes printed, " << kept.size() << " kept)";
}

TEST(bracket_report_program, prints_the_same_report_on_every_run) {
    const program_run second = run_program();
    ASSERT_EQ(plain_run().exit_status, 0);
    ASSERT_FALSE(plain_run().out.empty());
    EXPECT_EQ(second.exit_status, 0);
    EXPECT_EQ(second.out, plain_run().out);
}

TEST(bracket_report_program, ignores_arguments_environment_and_input) {
    const std::string input = "7\nOOOOO\n";
    const program_run given =
        run_program({.arguments = {"--help", "-n", "3", "seed=7"},
                     .extra_environment = {"BRACKET_REPORT=1", "LC_ALL=C.UTF-8", "SEED=7"},
                     .input = input});
    ASSERT_TRUE(given.exited) << "ended by signal " << given.signal;
    EXPECT_EQ(given.exit_status, 0);
    EXPECT_EQ(given.err, "");
    ASSERT_FALSE(plain_run().out.empty());
    EXPECT_EQ(given.out, plain_run().out);
    EXPECT_EQ(given.input_left, input.size()) << "the program read its standard input";
}

class unwritable_report : public testing::TestWithParam<unwritable_destination> {};

// A report that cannot be written in full ends in exit status 1 and one line on standard error
// that says why, and nothing else.
TEST_P(unwritable_report, fails_with_one_line_that_says_why) {
    const program_run run = run_program(sent_to(GetParam().target));
    ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
    EXPECT_EQ(run.exit_status, 1);
    const std::string start = "bracket_report: the report could not be written: ";
    ASSERT_GT(run.err.size(), start.size() + 1) << run.err;
    EXPECT_EQ(run.err.substr(0, start.size()), start) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
    if (!GetParam().reason.empty()) {
        EXPECT_EQ(without_platform_line_ends(run.err.substr(start.size())),
                  GetParam().reason + "\n");
    }
    // Whatever reached a reader is the start of the report.
    EXPECT_EQ(run.out, plain_run().out.substr(0, run.out.size()));
}

INSTANTIATE_TEST_SUITE_P(destinations, unwritable_report,
                         testing::ValuesIn(unwritable_destinations()),
                         [](const testing::TestParamInfo<unwritable_destination>& test_case) {
                             return std::string(test_case.param.name);
                         });

}  // namespace
