// SPDX-License-Identifier: MIT
#ifndef RAND_MODELS_H
#define RAND_MODELS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Models of four C libraries' rand, each written from the library's published algorithm and
// drawing what that library's rand draws when it is never seeded (as after srand(1)). With a run
// of their own below, they make the kept reports and check them, apart from the program and from
// the C library it runs on.

// glibc: an additive feedback generator, r[i] = r[i - 31] + r[i - 3], over 31 words seeded by
// the multiplier 16807 modulo 2^31 - 1; the first 310 values are dropped, and each draw is a value
// shifted right by one.
class glibc_rand {
public:
    glibc_rand() {
        values_.push_back(1);
        for (int word = 1; word < 31; ++word) {
            values_.push_back(
                static_cast<std::uint32_t>(16807 * std::int64_t{values_.back()} % 2147483647));
        }
        for (int word = 31; word < 34; ++word) {
            values_.push_back(values_[values_.size() - 31]);
        }
        while (values_.size() < 344) {
            next_value();
        }
    }

    int operator()() { return static_cast<int>(next_value() >> 1U); }

private:
    std::uint32_t next_value() {
        const std::size_t index = values_.size();
        values_.push_back(values_[index - 31] + values_[index - 3]);
        return values_.back();
    }

    std::vector<std::uint32_t> values_;
};

// The Microsoft C runtime: a 32-bit linear congruential generator whose draws are bits 16 to 30.
class msvcrt_rand {
public:
    int operator()() {
        state_ = state_ * 214013U + 2531011U;
        return static_cast<int>((state_ >> 16U) & 0x7fffU);
    }

private:
    std::uint32_t state_ = 1;
};

// musl (and wasi-libc, which takes its rand from musl): a 64-bit linear congruential generator
// whose draws are its top 31 bits.
class musl_rand {
public:
    int operator()() {
        state_ = state_ * 6364136223846793005U + 1U;
        return static_cast<int>(state_ >> 33U);
    }

private:
    std::uint64_t state_ = 0;
};

// newlib (and picolibc, whose rand is newlib's): a 64-bit linear congruential generator with
// musl's multiplier and increment whose state starts at 1, not 0, and whose draws are bits 32 to
// 62 of the new state.
class newlib_rand {
public:
    int operator()() {
        state_ = state_ * 6364136223846793005U + 1U;
        return static_cast<int>((state_ >> 32U) & 0x7fffffffU);
    }

private:
    std::uint64_t state_ = 1;
};

// The report that a run draws from `draw` makes, with "\n" line ends, written from the rules
// alone and sharing no code with the program, so that a fault in the program's generator or run
// loop shows as a difference from the kept reports rather than being kept in them.
//
// Each step looks up its character in a table by the draw's residue modulo 6 and the innermost
// open bracket ('-' when none is open), and a string's open brackets are the unmatched ones
// pushed onto `open`.
template <typename model>
std::string model_report(model draw) {
    // Rows: residues 0 to 5; columns: the innermost open bracket '-', '(', '{', '['.
    constexpr std::string_view innermost = "-({[";
    constexpr std::array<std::string_view, 6> table{"((((", "{{{{", "[[[[", "()}]", "()}]", "()}]"};
    std::string report;
    int index = 0;
    int balanced = 0;
    int unbalanced = 0;
    while (balanced + unbalanced < 10) {
        std::string text;
        std::string open;
        for (int step = 0; step < 100; ++step) {
            const auto row = static_cast<std::size_t>(draw() % 6);
            const char top = open.empty() ? '-' : open.back();
            const char written = table[row][innermost.find(top)];
            text += written;
            if (written == '(' || written == '{' || written == '[') {
                open += written;
            } else {
                open.pop_back();
            }
        }
        const bool is_balanced = open.empty();
        report += std::to_string(index) + " " + text + "\n" + (is_balanced ? "O" : "X") + "\n";
        int& tally = is_balanced ? balanced : unbalanced;
        if (tally < 5) {
            ++tally;
            ++index;
        }
    }
    return report;
}

// The same with each "\n" written as "\r\n", as the Microsoft C runtime writes text.
inline std::string with_crlf(std::string_view report) {
    std::string text;
    for (const char character : report) {
        if (character == '\n') {
            text += '\r';
        }
        text += character;
    }
    return text;
}

// The kept report of a C library by its name in tests/data (glibc, msvcrt, musl or newlib), as the
// model of its rand makes it; empty for a name that has none.
inline std::string model_report_of(std::string_view library) {
    if (library == "glibc") {
        return model_report(glibc_rand{});
    }
    if (library == "msvcrt") {
        return with_crlf(model_report(msvcrt_rand{}));
    }
    if (library == "musl") {
        return model_report(musl_rand{});
    }
    if (library == "newlib") {
        return model_report(newlib_rand{});
    }
    return {};
}

#endif
