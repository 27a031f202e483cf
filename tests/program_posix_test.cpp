// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <csignal>

#include "program_run.h"

namespace {

// A reader that goes away ends the program the way it ends any filter, without a message.
TEST(bracket_report_program, ends_quietly_when_the_reader_has_gone) {
    const program_run run = run_program(sent_to(stdout_target::reader_gone));
    EXPECT_FALSE(run.exited);
    EXPECT_EQ(run.signal, SIGPIPE);
    EXPECT_EQ(run.err, "");
}

}  // namespace
