// SPDX-License-Identifier: MIT
// One UTF-8 character at a time, strictly: overlong forms, surrogates and code points past
// U+10FFFF are not characters, so text that passes here is text every reader agrees on.
#pragma once

#include <cstddef>
#include <string_view>

namespace launcher {

struct Utf8Char {
  char32_t code = 0;
  size_t length = 0;  // 0: the bytes at that place are not UTF-8
};

Utf8Char DecodeUtf8(std::string_view text, size_t at);

// C0 controls, DEL and the C1 controls: what a terminal may act on rather than show.
constexpr bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

}  // namespace launcher
