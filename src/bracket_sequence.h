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

// Each draw is reduced to one of six residues: the first three open a bracket, the rest close one.
constexpr int draw_residues = 6;
constexpr int opening_residues = 3;
constexpr std::array<char, opening_residues> opening_brackets{'(', '{', '['};

constexpr char closing_partner(char opening) {
    if (opening == '(') {
        return ')';
    }
    if (opening == '{') {
        return '}';
    }
    return ']';
}

// Whatever hands out the draws: one non-negative value per call.
template <typename source>
concept draw_source = requires(source draw) {
    { draw() } -> std::convertible_to<int>;
};

// The platform's generator, never seeded, so every run draws the same values.
struct platform_draw {
    int operator()() const { return std::rand(); }
};

// Builds `length` brackets (non-negative) with exactly one draw per character. A closing draw
// writes the partner of the innermost bracket still open, or opens a round bracket when none is,
// so the text is always well nested and is balanced exactly when nothing is left open.
template <draw_source source = platform_draw>
generated_sequence generate_sequence(std::int32_t length, source draw = {}) {
    // Every step writes one character and moves the depth of the stack by one, so the text is
    // sized once to its length, and the stack to the deepest it can get.
    const auto capacity = static_cast<std::size_t>(length);
    std::string text(capacity, '\0');
    std::vector<char> open_stack(capacity);  // the brackets still open, innermost at depth - 1
    std::size_t depth = 0;

    for (std::size_t step = 0; step < capacity; ++step) {
        const int residue = draw() % draw_residues;
        char bracket = '(';
        if (residue < opening_residues) {
            bracket = opening_brackets[static_cast<std::size_t>(residue)];
            open_stack[depth++] = bracket;
        } else if (depth == 0) {
            open_stack[depth++] = bracket;
        } else {
            bracket = closing_partner(open_stack[--depth]);
        }
        text[step] = bracket;
    }
    return {std::move(text), depth == 0};
}

#endif
