// SPDX-License-Identifier: MIT
// Finding the program to start: the working directory first, then along the search path.
#pragma once

#include <string>

namespace host::win32 {

// The full path of program (surrounding double quotes ignored), looked for in directory (empty:
// the current one) first, then in each PATH entry; ".exe" is added to a name without an
// extension. Empty when nothing was found.
std::string FindProgram(const std::string& program, const std::string& directory);

}  // namespace host::win32
