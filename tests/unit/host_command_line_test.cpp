// SPDX-License-Identifier: MIT
#include "host/sdl/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::sdl::SplitCommandLine;
using Args = std::vector<std::string>;

struct SplitCase {
  const char* text;
  Args expected;
};

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesTheArgumentsAWindowsProgramWouldSee) {
  EXPECT_EQ(SplitCommandLine(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineSplit,
    ::testing::Values(
        // What the launcher passes.
        SplitCase{"-soundvolume 80 152.sid", {"-soundvolume", "80", "152.sid"}},
        SplitCase{"-v 5 fzero.sfc", {"-v", "5", "fzero.sfc"}},
        SplitCase{"-v 19 fzero.sfc", {"-v", "19", "fzero.sfc"}},
        // Blanks and tabs.
        SplitCase{"", {}}, SplitCase{"   \t ", {}}, SplitCase{"  a   b  ", {"a", "b"}},
        SplitCase{"a\tb", {"a", "b"}},
        // Quotes group and vanish; an empty pair is an empty argument.
        SplitCase{"a \"b c\" d", {"a", "b c", "d"}}, SplitCase{"\"\"", {""}},
        SplitCase{"a \"\" b", {"a", "", "b"}}, SplitCase{"\"a\"b\"c d\"", {"abc d"}},
        SplitCase{"\"unterminated group", {"unterminated group"}},
        SplitCase{"x\"y z\"w v", {"xy zw", "v"}},
        // A doubled quote inside a group is a literal quote.
        SplitCase{"\"ab\"\"c\"", {"ab\"c"}}, SplitCase{"\"\"\"\"", {"\""}},
        SplitCase{"\"a \"\" b\"", {"a \" b"}},
        // Backslashes are literal unless a quote follows.
        SplitCase{"a\\b", {"a\\b"}}, SplitCase{"a\\\\b", {"a\\\\b"}},
        SplitCase{"C:\\Games\\zsnes\\ x", {"C:\\Games\\zsnes\\", "x"}},
        SplitCase{"a\\\"b", {"a\"b"}}, SplitCase{"a\\\\\\\"b", {"a\\\"b"}},
        SplitCase{"a\\\\\"b c\"", {"a\\b c"}}, SplitCase{"\"a\\\\\" b", {"a\\", "b"}},
        SplitCase{"\"a\\\"b\"", {"a\"b"}}, SplitCase{"\\\\\\\\\"x y\"", {"\\\\x y"}},
        SplitCase{"end\\", {"end\\"}},
        // An argument of backslashes alone is an argument.
        SplitCase{"a \\ b", {"a", "\\", "b"}}, SplitCase{"\\\\", {"\\\\"}},
        SplitCase{"x \\\\\t", {"x", "\\\\"}}));

}  // namespace
