// SPDX-License-Identifier: MIT
#ifndef RUN_REPORT_H
#define RUN_REPORT_H

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "bracket_sequence.h"

constexpr std::int32_t sequence_length = 100;
constexpr std::int32_t verdict_quota = 5;
constexpr std::int32_t accepted_target = 2 * verdict_quota;

// Whatever makes the strings: `next_sequence(length)` yields one `generated_sequence`.
template <typename source>
concept sequence_source = requires(source next_sequence, std::int32_t length) {
    { next_sequence(length) } -> std::convertible_to<generated_sequence>;
};

// Whatever takes the report: `write_lines(lines)` receives one string's two lines at a time and
// says whether it took them, so that the run can go on.
template <typename sink>
concept report_sink = requires(sink write_lines, std::string_view lines) {
    { write_lines(lines) } -> std::convertible_to<bool>;
};

// Prints one string after another with its index and verdict until `verdict_quota` strings of
// each verdict have been accepted. Each string's lines go out as soon as it is made, because a
// run's length has no bound. Returns whether the whole report was taken: the run stops at the
// first lines the sink could not take, so what it took is always the report's beginning.
template <report_sink sink, sequence_source source>
bool run_report(sink write_lines, source next_sequence) {
    // Only accepted strings are counted, so the index of the next one is the sum of the tallies.
    std::int32_t balanced_count = 0;
    std::int32_t unbalanced_count = 0;

    // One buffer for every string's two lines, so that it is allocated once for the whole run:
    // cleared and appended to, since assigning a new string may give up its storage.
    std::string lines;
    for (std::int32_t sequence_index = 0; sequence_index < accepted_target;
         sequence_index = balanced_count + unbalanced_count) {
        const generated_sequence sequence = next_sequence(sequence_length);
        lines.clear();
        lines += std::to_string(sequence_index);
        lines += ' ';
        lines += sequence.text;
        lines += '\n';
        lines += sequence.balanced ? 'O' : 'X';
        lines += '\n';
        if (!write_lines(std::string_view(lines))) {
            return false;
        }

        // A string whose verdict's quota is already full is printed but not counted, so the next
        // string is printed under the same index. Each tally has a branch of its own: a reference
        // to either made the optimised loop some 8,000 instructions a run dearer.
        if (sequence.balanced) {
            if (balanced_count < verdict_quota) {
                ++balanced_count;
            }
        } else if (unbalanced_count < verdict_quota) {
            ++unbalanced_count;
        }
    }
    return true;
}

#endif
