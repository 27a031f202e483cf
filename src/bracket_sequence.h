#ifndef BRACKET_SEQUENCE_H
#define BRACKET_SEQUENCE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

struct generated_sequence {
    std::string text;
    bool balanced = true;
};

// Each draw is reduced to one of six residues: the first three open a bracket, the rest close one.
constexpr int draw_residues = 6;
constexpr std::size_t opening_residues = 3;

// What a residue writes when it does not close a bracket: its own opening bracket for 0 to 2,
// and a round one for a closing draw that finds nothing open.
constexpr std::array<char, draw_residues> opening_for_residue{'(', '{', '[', '(', '(', '('};

// ')' directly follows '(' in ASCII, while '}' and ']' stand two past '{' and '['.
constexpr char closing_partner(char opening) {
    return static_cast<char>(opening + (opening == '(' ? 1 : 2));
}

// The platform's generator, never seeded, so every run draws the same values.
struct platform_draw {
    int operator()() const { return std::rand(); }
};

// Builds `length` brackets (non-negative) with exactly one draw per character. A closing draw
// writes the partner of the innermost bracket still open, or opens a round bracket when none is,
// so the text is always well nested and is balanced exactly when nothing is left open.
template <typename draw_source = platform_draw>
generated_sequence generate_sequence(std::int32_t length, draw_source draw = {}) {
    const auto capacity = static_cast<std::size_t>(length);
    std::string text(capacity, '\0');

    // open_stack[1..depth] holds the open brackets, innermost last. Slot 0 stands under an empty
    // stack, so the top can always be read, and each step writes the slot just above the top,
    // which becomes the new top only when the step opens a bracket. A plain pointer keeps the
    // compiler from reloading the buffer's address after every character it stores.
    std::string open_storage(capacity + 1, '(');
    char* const open_stack = open_storage.data();
    std::size_t depth = 0;

    // Both outcomes of a step are computed and one is picked by index: a branch on the draw would
    // be mispredicted about half the time, and that costs more than the draw itself.
    for (char& bracket : text) {
        const auto residue = static_cast<std::size_t>(draw() % draw_residues);
        const auto closes = static_cast<std::size_t>(residue >= opening_residues && depth > 0);
        const std::array<char, 2> outcomes{opening_for_residue[residue],
                                           closing_partner(open_stack[depth])};
        bracket = outcomes[closes];
        open_stack[depth + 1] = bracket;
        depth = depth + 1 - 2 * closes;
    }
    return {std::move(text), depth == 0};
}

#endif
