// What the TOML library is never shown. The packaged release reaches undefined behaviour on some
// malformed texts: bytes that are not UTF-8, non-ASCII characters where a bare key may stand,
// control characters where it asserts. None of these can be in a text TOML accepts (non-ASCII
// only inside quoted strings and comments; no control character but tab and the line ends), so
// refusing them first changes no verdict, only which words tell the user.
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
