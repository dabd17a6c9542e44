// SPDX-License-Identifier: MIT
#include "launcher/printable_text.h"

#include <cstdio>

#include "launcher/utf8.h"

namespace launcher {
namespace {

constexpr std::string_view kCut = "...";

std::string Escape(const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  return escape;
}

// One character as it is shown.
std::string Shown(std::string_view text, size_t at, size_t& length) {
  const Utf8Char c = DecodeUtf8(text, at);
  // A stray byte still counts as length 1, because the caller's loop moves on by this length and
  // would never end on 0.
  length = c.length == 0 ? 1 : c.length;
  if (c.length == 0) return Escape("\\x%02x", static_cast<unsigned char>(text[at]));
  switch (c.code) {
    case '\n':
      return "\\n";
    case '\t':
      return "\\t";
    case '\r':
      return "\\r";
  }
  if (!IsControl(c.code)) return std::string(text.substr(at, c.length));
  return Escape(c.code < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c.code));
}

}  // namespace

std::string Printable(std::string_view text, size_t limit) {
  std::string shown;
  size_t characters = 0;
  for (size_t at = 0, length = 0; at < text.size(); at += length) {
    // Tested before the character is added, so text of exactly limit characters stays whole: with
    // limit 3, "abc" is unchanged and "abcd" gives "abc...". An escape counts as one character.
    if (characters++ == limit) return shown + std::string(kCut);
    shown += Shown(text, at, length);
  }
  return shown;
}

std::string PrintableQuoting(std::string_view message) {
  std::string shown;
  for (size_t at = 0; at < message.size();) {
    const size_t open = message.find('\'', at);
    if (open == std::string_view::npos) return shown + Printable(message.substr(at));
    const size_t close = message.find('\'', open + 1);
    // A quote left open runs to the end of the message and is still cut to kEchoLimit.
    const size_t end = close == std::string_view::npos ? message.size() : close;
    shown += Printable(message.substr(at, open + 1 - at));
    shown += Printable(message.substr(open + 1, end - open - 1), kEchoLimit);
    at = end;
    // The closing quote is consumed here; otherwise the next search would take it for an opening
    // one.
    if (close != std::string_view::npos) shown += '\'', ++at;
  }
  return shown;
}

}  // namespace launcher
