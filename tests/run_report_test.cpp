// SPDX-License-Identifier: MIT
#include "run_report.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bracket_sequence.h"
#include "report_checks.h"
#include "test_failure.h"

namespace {

// Hands the driver strings with chosen verdicts; each text names its call so the report shows
// which string was printed where.
struct chosen_verdicts {
    std::string verdicts;  // one "O" or "X" per string, in order
    std::size_t used = 0;
    std::size_t written = 0;  // strings whose lines have reached the report

    generated_sequence next(std::int32_t length) {
        if (length != 100) {
            end_the_test("the driver asked for a string of " + std::to_string(length) +
                         " characters, not 100");
        }
        // The report streams: a string is written before the next one is made.
        if (written != used) {
            end_the_test("the next string was asked for after " + std::to_string(written) +
                         " writes for " + std::to_string(used) + " strings");
        }
        if (used >= verdicts.size()) {
            // Ends the run under test: an endless driver must fail, not be fed forever.
            end_the_test("the driver asked for more than " + std::to_string(verdicts.size()) +
                         " strings");
        }
        const bool balanced = verdicts[used] == 'O';
        ++used;
        return {"string" + std::to_string(used), balanced};
    }
};

std::string report_for(chosen_verdicts& source) {
    std::string report;
    const bool taken = run_report(
        [&](std::string_view lines) {
            report += lines;
            ++source.written;
            return true;
        },
        [&source](std::int32_t length) { return source.next(length); });
    EXPECT_TRUE(taken) << "a run whose every write was taken must say so";
    EXPECT_EQ(source.written, source.used) << "each string's lines go out in one piece";
    return report;
}

struct quota_case {
    const char* name;
    std::string verdicts;
    std::vector<int> indices;  // the index printed for each string the driver should take
};

void PrintTo(const quota_case& row, std::ostream* out) { *out << row.name << ' ' << row.verdicts; }

// The report that the row's first `strings` strings make, as the row's indices say.
std::string expected_report(const quota_case& row, std::size_t strings) {
    std::string expected;
    for (std::size_t string = 0; string < strings; ++string) {
        expected += std::to_string(row.indices[string]) + " string" + std::to_string(string + 1) +
                    "\n" + row.verdicts[string] + "\n";
    }
    return expected;
}

class quota : public testing::TestWithParam<quota_case> {};

TEST_P(quota, prints_each_string_under_its_index_and_stops_at_ten_accepted) {
    const quota_case& row = GetParam();
    // Spare strings after the script's end show that the driver stops on its own.
    chosen_verdicts source{row.verdicts + "OXOX"};
    const std::string report = report_for(source);

    EXPECT_EQ(report, expected_report(row, row.indices.size()));
    EXPECT_EQ(source.used, row.indices.size());
}

INSTANTIATE_TEST_SUITE_P(
    verdict_orders, quota,
    testing::Values(quota_case{"alternating", "OXOXOXOXOX", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                    quota_case{"unbalanced_first", "XXXXXOOOOO", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                    quota_case{"first_five_balanced", "OOOOOXXXXX", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                    quota_case{"sixth_balanced_reuses_its_index",
                               "OOOOOOOXXXXX",
                               {0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9}},
                    quota_case{"unbalanced_beyond_quota_all_printed",
                               "XXXXXXXXXOOOOO",
                               {0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 6, 7, 8, 9}},
                    quota_case{"rejections_at_the_last_index",
                               "OXOXOXOXOOOX",
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}},
                    quota_case{"unbalanced_quota_full_at_index_six",
                               "XOXXXXXXOOOO",
                               {0, 1, 2, 3, 4, 5, 6, 6, 6, 7, 8, 9}}),
    [](const testing::TestParamInfo<quota_case>& test_case) {
        return std::string(test_case.param.name);
    });

// A run whose sink cannot take a string's lines stops there: no string is made or offered after
// it, so the sink holds the report's first strings, and the run says that it was not taken whole.
// The run has uncounted strings (the sixth and seventh balanced ones), and the sink fails at the
// first string, at the first uncounted one and at the last.
struct stop_case {
    const char* name;
    std::size_t failing_string;  // from 1
};

void PrintTo(const stop_case& row, std::ostream* out) {
    *out << row.name << ' ' << row.failing_string;
}

class sink_failure : public testing::TestWithParam<stop_case> {};

TEST_P(sink_failure, stops_the_run_with_nothing_more_written) {
    const quota_case run{"", "OOOOOOOXXXXX", {0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9}};
    const std::size_t failing = GetParam().failing_string;
    chosen_verdicts source{run.verdicts + "OXOX"};
    std::string report;
    std::size_t offered = 0;
    const bool taken = run_report(
        [&](std::string_view lines) {
            ++offered;
            ++source.written;
            if (offered == failing) {
                return false;
            }
            report += lines;
            return true;
        },
        [&source](std::int32_t length) { return source.next(length); });

    EXPECT_FALSE(taken);
    EXPECT_EQ(offered, failing) << "strings offered to the sink";
    EXPECT_EQ(source.used, failing) << "strings made";
    EXPECT_EQ(report, expected_report(run, failing - 1));
}

INSTANTIATE_TEST_SUITE_P(failure_points, sink_failure,
                         testing::Values(stop_case{"first", 1}, stop_case{"first_uncounted", 6},
                                         stop_case{"last", 12}),
                         [](const testing::TestParamInfo<stop_case>& test_case) {
                             return std::string(test_case.param.name);
                         });

// Random verdict streams, from mostly balanced to mostly unbalanced, must each end in a complete
// run with five accepted strings of each verdict.
TEST(run_report, any_verdict_stream_ends_in_five_of_each) {
    std::mt19937 engine(42);
    for (const double balanced_chance : {0.05, 0.5, 0.95}) {
        std::bernoulli_distribution balanced(balanced_chance);
        for (int run = 0; run < 50; ++run) {
            chosen_verdicts source;
            for (int string = 0; string < 1000; ++string) {
                source.verdicts += balanced(engine) ? 'O' : 'X';
            }
            const std::vector<report_pair> pairs = split_report(report_for(source));
            ASSERT_EQ(pairs.size(), source.used);
            ASSERT_NO_FATAL_FAILURE(expect_complete_run(pairs));
        }
    }
}

}  // namespace
