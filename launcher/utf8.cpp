// SPDX-License-Identifier: MIT
#include "launcher/utf8.h"

namespace launcher {
namespace {

constexpr char32_t kLastCode = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800, kLastSurrogate = 0xDFFF;

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

// at must lie inside text, since the lead byte is read unchecked. Failure is length 0, so the
// caller must choose its own step forward.
Utf8Char DecodeUtf8(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  // The lead byte tells the length and the smallest code point that needs it (no overlong forms).
  size_t length = 0;
  char32_t code = 0, smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  // Compared by subtraction, which cannot wrap while at is inside text; a sequence cut off by the
  // end is refused before its bytes are read.
  if (text.size() - at < length) return {};
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!IsContinuation(byte)) return {};
    // E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    code = (code << 6) | (byte & 0x3F);
  }
  // C0 80 decodes to 0, below 0x80, and F4 90 80 80 to 0x110000, past the last code: both are
  // refused.
  if (code < smallest || code > kLastCode || (code >= kFirstSurrogate && code <= kLastSurrogate))
    return {};
  return {code, length};
}

}  // namespace launcher
