// SPDX-License-Identifier: MIT
// Splitting a parameter text into arguments the way a Windows program's runtime does, so that
// the external programs receive the same arguments on both systems.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host::sdl {

// Blanks and tabs separate arguments; double quotes group; backslashes are literal except
// before a double quote (2n backslashes and a quote: n backslashes and the quote toggles
// grouping; 2n + 1: n backslashes and a literal quote); "" inside a group is a literal quote.
std::vector<std::string> SplitCommandLine(std::string_view text);

}  // namespace host::sdl
