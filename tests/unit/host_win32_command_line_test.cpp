// SPDX-License-Identifier: MIT
// The command line the Windows toolkit starts a program with: the program in double quotes
// unless it already begins with one, then a blank and the parameters when there are any.
#include "host/win32/command_line.h"

#include <gtest/gtest.h>

namespace {

struct CommandLineCase {
  const char* program;
  const char* parameters;
  const char* line;
};

constexpr CommandLineCase kCases[] = {
    {"vsid.exe", "-soundvolume 80 152.sid", "\"vsid.exe\" -soundvolume 80 152.sid"},
    {"zsnesw.exe", "-v 19 fzero.sfc", "\"zsnesw.exe\" -v 19 fzero.sfc"},
    {"zsnesw.exe", "", "\"zsnesw.exe\""},
    {"C:\\Games\\My Emulator\\zsnesw.exe", "-v 5", "\"C:\\Games\\My Emulator\\zsnesw.exe\" -v 5"},
    {"\"already quoted.exe\"", "x", "\"already quoted.exe\" x"},
    {"\"half quoted.exe", "", "\"half quoted.exe"},
    {"", "a", "\"\" a"},
    {"p.exe", " leading blank", "\"p.exe\"  leading blank"},
};

TEST(Win32CommandLine, IsBuiltFromTheProgramAndItsParameters) {
  for (const CommandLineCase& c : kCases)
    EXPECT_EQ(host::win32::BuildCommandLine(c.program, c.parameters), c.line)
        << c.program << " | " << c.parameters;
}

}  // namespace
