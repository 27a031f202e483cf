// SPDX-License-Identifier: MIT
#include "bracket_sequence.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "test_failure.h"

namespace {

// Hands out a fixed list of draws, and ends the test if the generator asks for more.
struct scripted_draws {
    std::vector<int> values;
    // Both the position of the next value and the count already handed out, so a test can read it
    // afterwards to see how many draws were made.
    std::size_t used = 0;

    int next() {
        // Tested before the read, because values[used] lies outside the vector once used equals
        // its size; an empty script ends the test at the first draw.
        if (used >= values.size()) {
            end_the_test("the generator drew more than the " + std::to_string(values.size()) +
                         " scripted values");
        }
        return values[used++];
    }
};

// The generator takes its source by value, so the lambda holds a reference to the script: the
// count in script.used then advances in the caller's object, not in a copy.
generated_sequence generate_from(scripted_draws& script, std::int32_t length) {
    return generate_sequence(length, [&script] { return script.next(); });
}

// Asks for one character per value, so the script must run out exactly at the end of the text.
generated_sequence generate_all(std::vector<int> values) {
    scripted_draws script{std::move(values)};
    // Read from the script, since the parameter's contents have been moved out by now.
    const auto length = static_cast<std::int32_t>(script.values.size());
    generated_sequence sequence = generate_from(script, length);
    // A draw too many is caught in next(); this catches a draw too few.
    EXPECT_EQ(script.used, script.values.size());
    return sequence;
}

// One row of the table, with the whole text expected, set-up characters included. For {6, 9}, 6 %
// 6 = 0 opens "(" and 9 % 6 = 3 closes it, giving "()" and balanced.
struct table_case {
    std::vector<int> draws;  // the last draw is the one under test, the rest set up the stack
    std::string text;
    bool balanced;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of table_case.
void PrintTo(const table_case& row, std::ostream* out) {
    *out << "draws {";
    for (const int draw : row.draws) {
        *out << ' ' << draw;
    }
    *out << " } give \"" << row.text << "\", " << (row.balanced ? "balanced" : "unbalanced");
}

class decision_table : public testing::TestWithParam<table_case> {};

TEST_P(decision_table, appends_the_character_the_residue_and_stack_call_for) {
    const table_case& row = GetParam();
    const generated_sequence sequence = generate_all(row.draws);
    EXPECT_EQ(sequence.text, row.text);
    EXPECT_EQ(sequence.balanced, row.balanced);
}

// Raw draws are chosen far apart (small, mid and near RAND_MAX) so only their residue matters.
INSTANTIATE_TEST_SUITE_P(
    empty_stack, decision_table,
    testing::Values(table_case{{0}, "(", false}, table_case{{6}, "(", false},
                    table_case{{2147483646}, "(", false}, table_case{{1}, "{", false},
                    table_case{{2147483647}, "{", false}, table_case{{2}, "[", false},
                    table_case{{2147483642}, "[", false}, table_case{{3}, "(", false},
                    table_case{{2147483643}, "(", false}, table_case{{4}, "(", false},
                    table_case{{10}, "(", false}, table_case{{5}, "(", false},
                    table_case{{2147483645}, "(", false}));

// The first draw, 6, has residue 0 and leaves a round bracket open. The second draws have residues
// 0 to 5 in order (2147483644 % 6 = 4), and the three closing ones all give ")", since the stack
// and not the residue picks the partner.
INSTANTIATE_TEST_SUITE_P(
    round_on_top, decision_table,
    testing::Values(table_case{{6, 0}, "((", false}, table_case{{6, 13}, "({", false},
                    table_case{{6, 8}, "([", false}, table_case{{6, 9}, "()", true},
                    table_case{{6, 2147483644}, "()", true}, table_case{{6, 11}, "()", true}));

// 7 % 6 = 1 puts the curly bracket on the stack; the second draws again cover residues 0 to 5,
// with 2147483645 % 6 = 5.
INSTANTIATE_TEST_SUITE_P(
    curly_on_top, decision_table,
    testing::Values(table_case{{7, 12}, "{(", false}, table_case{{7, 1}, "{{", false},
                    table_case{{7, 2}, "{[", false}, table_case{{7, 3}, "{}", true},
                    table_case{{7, 4}, "{}", true}, table_case{{7, 2147483645}, "{}", true}));

// 8 % 6 = 2 puts the square bracket on the stack, and 2147483642 % 6 = 2 opens another inside it.
INSTANTIATE_TEST_SUITE_P(
    square_on_top, decision_table,
    testing::Values(table_case{{8, 0}, "[(", false}, table_case{{8, 1}, "[{", false},
                    table_case{{8, 2147483642}, "[[", false}, table_case{{8, 9}, "[]", true},
                    table_case{{8, 4}, "[]", true}, table_case{{8, 5}, "[]", true}));

// 2^32 % 6 is 4, so a negative draw has the residue of itself plus 4: -4 gives 0, and -1 gives 3,
// where a signed remainder would give -1.
static_assert(sizeof(int) == 4, "the negative draws' residues below are those of a 32-bit int");

// A negative draw is read as the unsigned int of its bits, 2^32 above it: -4, -3 and -2 open "(",
// "{" and "[", and -1, -6 and -5 close; the lowest int's residue is 2.
INSTANTIATE_TEST_SUITE_P(negative_draws, decision_table,
                         testing::Values(table_case{{-4}, "(", false}, table_case{{-3}, "{", false},
                                         table_case{{-2}, "[", false}, table_case{{-1}, "(", false},
                                         table_case{{-6}, "(", false}, table_case{{-5}, "(", false},
                                         table_case{{std::numeric_limits<int>::min()}, "[", false},
                                         table_case{{6, -2147483644}, "((", false},
                                         table_case{{6, -1}, "()", true},
                                         table_case{{7, -6}, "{}", true},
                                         table_case{{8, -5}, "[]", true},
                                         table_case{{7, -2147483647}, "{}", true}));

// Closing draws unwind the open brackets innermost first, then reopen round brackets.
INSTANTIATE_TEST_SUITE_P(nesting, decision_table,
                         testing::Values(table_case{{0, 1, 2, 3, 4, 5}, "({[]})", true},
                                         table_case{{2, 1, 0, 5, 5, 5, 5}, "[{()}](", false},
                                         table_case{{1, 1, 3, 0, 4, 4}, "{{}()}", true},
                                         table_case{{3, 4, 3, 4}, "()()", true}));

TEST(generate_sequence, closing_draws_alone_give_round_pairs_one_after_another) {
    std::vector<int> draws;
    draws.reserve(100);
    for (int step = 0; step < 100; ++step) {
        // Cycles through residues 3, 4 and 5. Even steps find the stack empty and open "(", odd
        // steps close it, so 100 draws make 50 pairs.
        draws.push_back(3 + step % 3);
    }
    std::string pairs;
    for (int pair = 0; pair < 50; ++pair) {
        pairs += "()";
    }
    const generated_sequence sequence = generate_all(draws);
    EXPECT_EQ(sequence.text, pairs);
    EXPECT_TRUE(sequence.balanced);
}

// The deepest case for this length: the last push fills the last of the stack's 100 places.
TEST(generate_sequence, opening_draws_alone_leave_every_bracket_open) {
    const generated_sequence sequence = generate_all(std::vector<int>(100, 0));
    EXPECT_EQ(sequence.text, std::string(100, '('));
    EXPECT_FALSE(sequence.balanced);
}

class length_below_one : public testing::TestWithParam<std::int32_t> {};

TEST_P(length_below_one, draws_nothing_and_gives_an_empty_balanced_text) {
    // With no values scripted, even a single draw would end the test.
    scripted_draws script{{}};
    const generated_sequence sequence = generate_from(script, GetParam());
    EXPECT_EQ(sequence.text, "");
    EXPECT_TRUE(sequence.balanced);
    EXPECT_EQ(script.used, 0U);
}

// Zero is the boundary; a negative length turned into a size_t unchecked would ask for an enormous
// text.
INSTANTIATE_TEST_SUITE_P(lengths, length_below_one,
                         testing::Values(0, -1, -100, std::numeric_limits<std::int32_t>::min()));

// The pattern maps a step number, counted from 0, to a draw. It is a plain function pointer, so
// only lambdas without captures can fill it.
struct draw_count_case {
    const char* name;
    std::int32_t length;
    int (*pattern)(std::int32_t step);
};

void PrintTo(const draw_count_case& row, std::ostream* out) {
    *out << row.length << " draws of " << row.name;
}

class draw_count : public testing::TestWithParam<draw_count_case> {};

TEST_P(draw_count, is_exactly_the_length_whatever_the_stack_does) {
    const draw_count_case& row = GetParam();
    std::int32_t drawn = 0;
    // The counter is captured by reference and passed before it is raised, so the pattern sees 0
    // to length - 1 and drawn ends as the number of calls.
    const generated_sequence sequence =
        generate_sequence(row.length, [&] { return row.pattern(drawn++); });
    EXPECT_EQ(drawn, row.length);
    EXPECT_EQ(sequence.text.size(), static_cast<std::size_t>(row.length));
}

// The patterns move the stack differently: closing draws swing the depth between 0 and 1, opening
// draws only raise it, and 4 and 2 in turn swing it between 1 and 2 after the first "(".
INSTANTIATE_TEST_SUITE_P(
    patterns, draw_count,
    testing::Values(draw_count_case{"closing", 1, [](std::int32_t) { return 3; }},
                    draw_count_case{"opening", 2, [](std::int32_t) { return 0; }},
                    draw_count_case{"closing", 100, [](std::int32_t) { return 5; }},
                    draw_count_case{"opening", 100, [](std::int32_t) { return 0; }},
                    draw_count_case{"rising", 101,
                                    [](std::int32_t step) { return static_cast<int>(step); }},
                    draw_count_case{"closing and opening in turn", 1000,
                                    [](std::int32_t step) { return step % 2 == 0 ? 4 : 2; }},
                    draw_count_case{"scattered", 1000, [](std::int32_t step) {
                                        // The largest product, 999 * 7919 = 7911081, fits the
                                        // 32-bit step. As 7919 % 6 = 5, the residues run 0, 5, 4,
                                        // 3, 2, 1 and repeat.
                                        return static_cast<int>(step * 7919);
                                    }}));

// Walks a text with a stack of its own and checks that it is a well-nested bracket string.
void expect_well_nested(const std::string& text, bool balanced) {
    // The two strings must list the kinds in the same order, because a position found in closings
    // is used as an index into openings.
    const std::string openings = "({[";
    const std::string closings = ")}]";
    std::string still_open;
    for (std::size_t position = 0; position < text.size(); ++position) {
        const char bracket = text[position];
        const std::size_t opening_kind = openings.find(bracket);
        const std::size_t closing_kind = closings.find(bracket);
        if (opening_kind != std::string::npos) {
            still_open.push_back(bracket);
            continue;
        }
        // Each check guards the next: closing_kind must be a real position before it indexes
        // openings, and still_open must hold something before back() is called. A failed ASSERT
        // returns from the function, which is why it returns void.
        ASSERT_NE(closing_kind, std::string::npos)
            << "not a bracket at " << position << ": " << text;
        ASSERT_FALSE(still_open.empty())
            << "closing with nothing open at " << position << ": " << text;
        ASSERT_EQ(still_open.back(), openings[closing_kind])
            << "closes the wrong kind at " << position << ": " << text;
        still_open.pop_back();
    }
    EXPECT_EQ(balanced, still_open.empty()) << text;
}

TEST(generate_sequence, random_draw_streams_always_give_well_nested_text) {
    // The fixed seed makes the engine give the same numbers on every run, so a failure can be
    // repeated with the same standard library.
    std::mt19937 engine(20261220);
    std::uniform_int_distribution<int> any_draw(0, RAND_MAX);
    std::set<char> seen_brackets;
    std::set<bool> seen_verdicts;
    // Each character moves the depth by one, so an odd length can never end balanced; the even
    // lengths are needed for both verdicts to appear.
    for (const std::int32_t length : {1, 2, 3, 4, 10, 99, 100}) {
        for (int stream = 0; stream < 300; ++stream) {
            std::int32_t drawn = 0;
            const generated_sequence sequence = generate_sequence(length, [&] {
                ++drawn;
                return any_draw(engine);
            });
            ASSERT_EQ(drawn, length);
            ASSERT_EQ(sequence.text.size(), static_cast<std::size_t>(length));
            // A fatal failure inside the helper leaves only the helper, so this wrapper is what
            // stops the test at the first bad text.
            ASSERT_NO_FATAL_FAILURE(expect_well_nested(sequence.text, sequence.balanced));
            seen_brackets.insert(sequence.text.begin(), sequence.text.end());
            seen_verdicts.insert(sequence.balanced);
        }
    }
    // Varied draws must show every bracket and both verdicts, or the draws were ignored.
    EXPECT_EQ(seen_brackets, (std::set<char>{'(', ')', '{', '}', '[', ']'}));
    EXPECT_EQ(seen_verdicts.size(), 2U);
}

}  // namespace
