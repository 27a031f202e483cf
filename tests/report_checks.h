// SPDX-License-Identifier: MIT
#ifndef REPORT_CHECKS_H
#define REPORT_CHECKS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

struct report_pair {
    std::string index_line;
    std::string verdict_line;
};

// Splits a text at its newlines; a last line without one is kept as it is.
inline std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Splits a report into its line pairs; fails the test on a trailing partial line or pair.
inline std::vector<report_pair> split_report(const std::string& report) {
    if (!report.empty() && report.back() != '\n') {
        ADD_FAILURE() << "the report does not end with a newline";
    }
    const std::vector<std::string> lines = split_lines(report);
    EXPECT_EQ(lines.size() % 2, 0U) << "the report holds an unpaired line";
    std::vector<report_pair> pairs;
    for (std::size_t line = 0; line + 1 < lines.size(); line += 2) {
        pairs.push_back({lines[line], lines[line + 1]});
    }
    return pairs;
}

// Checks the indices and quotas of a complete report. A string counts as accepted when the next
// one moves on to a new index (or it is the last): indices start at 0, rise by at most one, end at
// 9, and a string is left uncounted exactly when five of its verdict are already accepted.
inline void expect_complete_run(const std::vector<report_pair>& pairs) {
    ASSERT_FALSE(pairs.empty());
    std::vector<int> indices;
    for (const report_pair& pair : pairs) {
        ASSERT_GE(pair.index_line.size(), 2U) << pair.index_line;
        ASSERT_EQ(pair.index_line[1], ' ') << pair.index_line;
        const char digit = pair.index_line[0];
        ASSERT_TRUE(digit >= '0' && digit <= '9') << pair.index_line;
        ASSERT_TRUE(pair.verdict_line == "O" || pair.verdict_line == "X") << pair.verdict_line;
        indices.push_back(digit - '0');
    }
    int accepted_balanced = 0;
    int accepted_unbalanced = 0;
    for (std::size_t pair = 0; pair < pairs.size(); ++pair) {
        const bool last = pair + 1 == pairs.size();
        if (!last) {
            ASSERT_TRUE(indices[pair + 1] == indices[pair] ||
                        indices[pair + 1] == indices[pair] + 1)
                << "index " << indices[pair] << " is followed by " << indices[pair + 1];
        }
        const bool accepted = last || indices[pair + 1] != indices[pair];
        int& tally = pairs[pair].verdict_line == "O" ? accepted_balanced : accepted_unbalanced;
        if (accepted) {
            ASSERT_LT(tally, 5) << "a sixth " << pairs[pair].verdict_line
                                << " was accepted under index " << indices[pair];
            ++tally;
        } else {
            ASSERT_EQ(tally, 5) << "an " << pairs[pair].verdict_line
                                << " was left uncounted before its quota was full, under index "
                                << indices[pair];
        }
    }
    EXPECT_EQ(indices.front(), 0);
    EXPECT_EQ(indices.back(), 9);
    EXPECT_EQ(accepted_balanced, 5);
    EXPECT_EQ(accepted_unbalanced, 5);
}

// Checks a complete report as the program prints it: every index line is one digit, a space and
// 100 brackets, and the indices and quotas are those of a complete run.
inline void expect_complete_report(const std::vector<report_pair>& pairs) {
    for (const report_pair& pair : pairs) {
        ASSERT_EQ(pair.index_line.size(), 102U) << pair.index_line;
        ASSERT_EQ(pair.index_line.find_first_not_of("(){}[]", 2), std::string::npos)
            << pair.index_line;
    }
    expect_complete_run(pairs);
}

// A report written with "\r\n" line ends, as the Microsoft C runtime writes text, taken back to
// "\n"; fails the test on a lone "\r" or "\n".
inline std::string without_crlf(const std::string& text) {
    std::string report;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            continue;
        }
        if (text[at] == '\r' || (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))) {
            ADD_FAILURE() << "a line end other than CRLF at byte " << at;
        }
        report += text[at];
    }
    return report;
}

#endif
