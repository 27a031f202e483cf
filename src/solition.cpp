#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "bracket_sequence.h"
#include "run_report.h"

int main() {
    run_report(std::cout, [](std::int32_t length) { return generate_sequence(length); });

    // A report lost to a closed stream or a full disk must not end as a success.
    if (!std::cout.flush()) {
        const int write_error = errno;
        std::cerr << "bracket_report: the report could not be written: "
                  << std::strerror(write_error) << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
