// SPDX-License-Identifier: MIT
// The command line a program is started with on Windows.
#pragma once

#include <string>

namespace host::win32 {

// The program in double quotes (unless it already begins with one), then a blank and the
// parameters when there are any.
std::string BuildCommandLine(const std::string& program, const std::string& parameters);

}  // namespace host::win32
