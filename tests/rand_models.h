// SPDX-License-Identifier: MIT
#ifndef RAND_MODELS_H
#define RAND_MODELS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bracket_sequence.h"
#include "run_report.h"

// Models of three C libraries' rand, each written from the library's published algorithm and
// drawing what that library's rand draws when it is never seeded (as after srand(1)). They make
// the kept reports and check them, apart from the program and the C library it runs on.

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

// The report that the program prints with its draws from `draw`, with "\n" line ends.
template <typename model>
std::string model_report(model draw) {
    std::string report;
    run_report([&report](std::string_view lines) { report += lines; },
               [&draw](std::int32_t length) {
                   return generate_sequence(length, [&draw] { return draw(); });
               });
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

// The kept report of a C library by its name in tests/data (glibc, msvcrt or musl), as the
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
    return {};
}

#endif
