// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace assetgen {

// Our chunky 5 × 5 pixel font for the codes 32 (space) to 91 ("["), upper case only.
inline constexpr int kGlyphSize = 5;
inline constexpr int kFirstGlyphCode = 32;
inline constexpr int kLastGlyphCode = 91;

// One row per entry, bit 4 the leftmost column; an unknown code gives an empty glyph.
std::array<uint8_t, kGlyphSize> GlyphRows(char code);

inline bool GlyphBit(char code, int column, int row) {
  return (GlyphRows(code)[row] >> (kGlyphSize - 1 - column)) & 1;
}

// Width in pixels of a line drawn with blocks of `block` pixels and one empty block between
// glyphs.
inline int TextWidth(std::string_view text, int block) {
  return text.empty() ? 0 : static_cast<int>(text.size()) * (kGlyphSize + 1) * block - block;
}

}  // namespace assetgen
