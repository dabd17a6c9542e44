// SPDX-License-Identifier: MIT
// Text from a file or from the user, made fit to print inside one line of a message: control
// characters and bytes that are not UTF-8 are shown as escapes, so that nothing a file holds can
// break the line or drive the terminal, and long echoes are cut short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace launcher {

// How many characters of a key or value a message echoes.
inline constexpr size_t kEchoLimit = 60;

// text with \n, \t, \r, \xNN (other controls and stray bytes) and \u00NN (C1 controls) for what
// cannot be shown; past limit characters the rest becomes "...".
std::string Printable(std::string_view text, size_t limit = std::string_view::npos);

// A parser's message, which quotes what it saw in single quotes: each quoted part is cut to
// kEchoLimit, and the whole made printable.
std::string PrintableQuoting(std::string_view message);

}  // namespace launcher
