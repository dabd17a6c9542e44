// SPDX-License-Identifier: MIT
// What the TOML library is never shown. The packaged release (toml++ 3.3.0) reaches undefined
// behaviour on some malformed texts: its whitespace test fails on most non-ASCII characters, and
// it assumes (asserts, in a debug build) what begins a table's name, an array's element and the
// time after a date. This scanner follows the grammar as far as those places need and refuses,
// with where and why: bytes that are not UTF-8; control characters but tab and line ends;
// non-ASCII outside strings and comments, and in a multi-line basic string right after a
// backslash or first after a line-ending backslash; a table's name that does not begin as a key
// does; a '}' where a value must begin; a quote where no string may begin; a date followed by a
// space and a lone digit. All but one of these are outside TOML anyway, so only the words change;
// the one valid form refused, a non-ASCII character first after a line-ending backslash, can be
// written on the backslash's own line instead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace launcher {

struct TextFault {
  size_t line = 0;    // from 1
  size_t column = 0;  // in characters, from 1
  std::string what;
};

// The first place the library must not see, or nullopt when the text may go to it.
std::optional<TextFault> FindTextFault(std::string_view text);

}  // namespace launcher
