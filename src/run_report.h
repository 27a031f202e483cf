#ifndef RUN_REPORT_H
#define RUN_REPORT_H

#include <cstdint>
#include <ostream>

#include "bracket_sequence.h"

constexpr std::int32_t sequence_length = 100;
constexpr std::int32_t accepted_target = 10;
constexpr std::int32_t verdict_quota = 5;

// Prints one string after another with its index and verdict until `verdict_quota` strings of
// each verdict have been accepted. `next_sequence(length)` yields each `generated_sequence`.
template <typename sequence_source>
void run_report(std::ostream& report, sequence_source next_sequence) {
    std::int32_t sequence_index = 0;
    std::int32_t balanced_count = 0;
    std::int32_t unbalanced_count = 0;

    while (sequence_index < accepted_target) {
        const generated_sequence sequence = next_sequence(sequence_length);
        report << sequence_index << ' ' << sequence.text << '\n';
        report << (sequence.balanced ? 'O' : 'X') << '\n';

        std::int32_t& tally = sequence.balanced ? balanced_count : unbalanced_count;
        ++tally;
        if (tally > verdict_quota) {
            // Its verdict's quota is already full: printed, but not counted, so the next string
            // is printed under the same index.
            --tally;
        } else {
            ++sequence_index;
        }
    }
}

#endif
