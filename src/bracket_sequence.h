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
    // Neither the text nor the stack can grow past `length`, so each is allocated once.
    const auto capacity = static_cast<std::size_t>(length);
    std::string text;
    text.reserve(capacity);
    std::vector<char> open_stack;  // the brackets still open, innermost last
    open_stack.reserve(capacity);

    for (std::int32_t step = 0; step < length; ++step) {
        const int residue = draw() % draw_residues;
        if (residue < opening_residues) {
            const char opening = opening_brackets[static_cast<std::size_t>(residue)];
            text.push_back(opening);
            open_stack.push_back(opening);
        } else if (open_stack.empty()) {
            text.push_back('(');
            open_stack.push_back('(');
        } else {
            text.push_back(closing_partner(open_stack.back()));
            open_stack.pop_back();
        }
    }
    return {std::move(text), open_stack.empty()};
}

#endif
