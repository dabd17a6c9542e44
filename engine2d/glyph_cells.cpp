// SPDX-License-Identifier: MIT
#include "engine2d/glyph_cells.h"

#include <cctype>
#include <cmath>

namespace engine2d {
namespace {

constexpr int32_t kFirstCode = 32;  // the space, cell 0
constexpr int32_t kRowWidth = 320;

}  // namespace

// For 'a', upper-cased to code 65, start is 33 * 16 = 528: row 1, so the cell is at (208, 16).
GlyphCell GlyphCellOf(char character) {
  const int32_t code = std::toupper(static_cast<unsigned char>(character));
  const int32_t start = (code - kFirstCode) * kGlyphSize;
  // Codes below the space make sourceX or sourceY negative, which IsOnSheet refuses.
  const auto row = static_cast<int32_t>(std::trunc(start / static_cast<double>(kRowWidth)));
  return {start - row * kRowWidth, row * kGlyphSize};
}

bool IsOnSheet(const GlyphCell& cell, int32_t sheetWidth, int32_t sheetHeight) {
  return cell.sourceX >= 0 && cell.sourceY >= 0 && cell.sourceX + kGlyphSize <= sheetWidth &&
         cell.sourceY + kGlyphSize <= sheetHeight;
}

}  // namespace engine2d
