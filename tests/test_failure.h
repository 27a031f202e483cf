// SPDX-License-Identifier: MIT
#ifndef TEST_FAILURE_H
#define TEST_FAILURE_H

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

// Ends the test at once from inside the code under test, where returning would let a faulty
// caller go on: by an exception, which GoogleTest reports as the test's failure, or, in a build
// without exceptions (WebAssembly), by ending the test program with the message, which fails the
// test as well.
[[noreturn]] inline void end_the_test(const std::string& message) {
#if defined(__cpp_exceptions)
    throw std::runtime_error(message);
#else
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
#endif
}

#endif
