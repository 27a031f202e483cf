// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "program_under_test.h"
#include "rand_models.h"

namespace {

class kept_report : public testing::TestWithParam<const char*> {};

// Each kept report is what the model of its C library's rand makes, byte for byte.
TEST_P(kept_report, is_what_the_model_of_its_rand_makes) {
    const std::string path = std::string(data_folder) + "/" + GetParam() + "_report.txt";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "cannot read " << path;
    const std::string kept{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string model = model_report_of(GetParam());
    ASSERT_FALSE(model.empty());
    EXPECT_EQ(kept, model) << path;
}

INSTANTIATE_TEST_SUITE_P(c_libraries, kept_report, testing::Values("glibc", "msvcrt", "musl"),
                         [](const testing::TestParamInfo<const char*>& library) {
                             return std::string(library.param);
                         });

}  // namespace
