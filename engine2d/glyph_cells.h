// SPDX-License-Identifier: MIT
// Where a character's glyph lies on a font's sheet: 16 × 16 cells, 20 to a row of 320 pixels,
// numbered in reading order from the space character on.
#pragma once

#include <cstdint>

namespace engine2d {

constexpr int32_t kGlyphSize = 16;

struct GlyphCell {
  int32_t sourceX = 0;
  int32_t sourceY = 0;
};

// The cell of a character, upper-cased first; it may lie outside any sheet.
GlyphCell GlyphCellOf(char character);

// Whether the whole cell lies on a sheet of this size.
bool IsOnSheet(const GlyphCell& cell, int32_t sheetWidth, int32_t sheetHeight);

}  // namespace engine2d
