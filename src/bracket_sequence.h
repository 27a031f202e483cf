// SPDX-License-Identifier: MIT
#ifndef BRACKET_SEQUENCE_H
#define BRACKET_SEQUENCE_H

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

struct generated_sequence {
    std::string text;
    bool balanced = true;
};

struct bracket_pair {
    char opening;
    char closing;
};

// The three pairs, each once, in the order of the residues that open them.
constexpr std::array<bracket_pair, 3> bracket_pairs{{{'(', ')'}, {'{', '}'}, {'[', ']'}}};

// Each draw is reduced to one of six residues: the first three open a bracket, the rest close one.
constexpr int draw_residues = 6;
static_assert(draw_residues == 2 * bracket_pairs.size());

// The residue of any draw, in 0 to draw_residues - 1: the draw is read as an unsigned int, whose
// remainder cannot be negative as an int's can. The platform's draws are non-negative and keep
// their value; and an unsigned remainder costs fewer instructions than a signed one.
constexpr std::size_t draw_residue(int draw) {
    return static_cast<unsigned int>(draw) % static_cast<unsigned int>(draw_residues);
}

// Whatever hands out the draws: one value per call.
template <typename source>
concept draw_source = requires(source draw) {
    { draw() } -> std::convertible_to<int>;
};

// The platform's generator, never seeded, so every run draws the same values.
struct platform_draw {
    int operator()() const { return std::rand(); }
};

// Builds `length` brackets with exactly one draw per character; a length below one gives an empty,
// balanced text and draws nothing. A closing draw writes the partner of the innermost bracket
// still open, or opens a round bracket when none is, so the text is always well nested and is
// balanced exactly when nothing is left open.
template <draw_source source = platform_draw>
generated_sequence generate_sequence(std::int32_t length, source draw = {}) {
    // Every step writes one character and moves the depth of the stack by one, so the text is
    // sized once to its length, and the stack to the deepest it can get.
    const std::size_t capacity = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::string text(capacity, '\0');
    // The pairs still open, by their place in bracket_pairs, innermost at depth - 1.
    std::vector<std::uint8_t> open_stack(capacity);
    std::size_t depth = 0;

    for (std::size_t step = 0; step < capacity; ++step) {
        const std::size_t residue = draw_residue(draw());
        if (residue < bracket_pairs.size() || depth == 0) {
            // A closing draw with nothing open opens the first pair, the round one.
            const std::size_t pair = residue < bracket_pairs.size() ? residue : 0;
            text[step] = bracket_pairs[pair].opening;
            open_stack[depth++] = static_cast<std::uint8_t>(pair);
        } else {
            text[step] = bracket_pairs[open_stack[--depth]].closing;
        }
    }
    return {std::move(text), depth == 0};
}

#endif
