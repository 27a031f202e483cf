// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "program_under_test.h"
#include "rand_models.h"
#include "report_checks.h"

namespace {

class kept_report : public testing::TestWithParam<const char*> {};

// Each kept report is what the model of its C library's rand makes, byte for byte, and is a
// complete report: the program tests compare each platform's program with these files.
TEST_P(kept_report, is_the_complete_report_the_model_of_its_rand_makes) {
    const std::string path = std::string(data_folder) + "/" + GetParam() + "_report.txt";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "cannot read " << path;
    const std::string kept{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string model = model_report_of(GetParam());
    ASSERT_FALSE(model.empty());
    EXPECT_EQ(kept, model) << path;
    std::string report = kept;
    if (std::string(GetParam()) == "msvcrt") {
        report = without_crlf(kept);
    }
    expect_complete_report(split_report(report));
}

INSTANTIATE_TEST_SUITE_P(c_libraries, kept_report,
                         testing::Values("glibc", "msvcrt", "musl", "newlib"),
                         [](const testing::TestParamInfo<const char*>& library) {
                             return std::string(library.param);
                         });

}  // namespace
