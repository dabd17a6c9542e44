// SPDX-License-Identifier: MIT
// The 2D layer's arithmetic that needs no device: glyph cells on the sheet and the conversions
// from floats to pixel positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine2d/glyph_cells.h"
#include "engine2d/int_math.h"

namespace {

// The sheet is 320 pixels wide, so 20 cells of 16 fill a row and the codes start at the space, 32.
// '4' is code 52, cell 20, so it opens the second row. Lower-case letters share the cells of the
// capitals.
TEST(GlyphCells, CellsFollowTheSheetsReadingOrder) {
  const struct {
    char character;
    int x, y;
  } cases[] = {
      {' ', 0, 0},    {'!', 16, 0},  {'3', 304, 0},  {'4', 0, 16},   {'A', 16 * 13, 16},
      {'G', 304, 16}, {'H', 0, 32},  {'Z', 288, 32}, {'[', 304, 32}, {'a', 16 * 13, 16},
      {'z', 288, 32}, {'\\', 0, 48}, {'_', 48, 48},
  };
  for (const auto& c : cases) {
    const engine2d::GlyphCell cell = engine2d::GlyphCellOf(c.character);
    EXPECT_EQ(cell.sourceX, c.x) << c.character;
    EXPECT_EQ(cell.sourceY, c.y) << c.character;
  }
}

TEST(GlyphCells, OnlyWholeCellsOfTheSheetCount) {
  constexpr int kWidth = 320, kHeight = 48;
  // Three rows of 20 cells hold codes 32 to 91, '[' being cell 59. Where char is signed, codes
  // from 128 up turn negative and must still fall off the sheet.
  for (int code = 0; code < 256; ++code) {
    const auto character = static_cast<char>(code);
    const bool shown = engine2d::IsOnSheet(engine2d::GlyphCellOf(character), kWidth, kHeight);
    const bool lower = code >= 'a' && code <= 'z';
    EXPECT_EQ(shown, (code >= 32 && code <= 91) || lower) << code;
  }
  // A taller sheet holds more rows.
  EXPECT_TRUE(engine2d::IsOnSheet(engine2d::GlyphCellOf('_'), 320, 64));
  // A sheet without a size has no whole cell, not even for a character that is normally shown.
  EXPECT_FALSE(engine2d::IsOnSheet(engine2d::GlyphCellOf('A'), 0, 0));
}

TEST(IntMath, RoundsToNearestWithTiesToEven) {
  const struct {
    float value;
    // 0.49999997f is the largest float below one half: adding 0.5 and truncating would give 1,
    // since the float sum rounds up to 1.0.
    int32_t rounded;
  } cases[] = {{0.5f, 0},        {1.5f, 2},          {2.5f, 2},          {-0.5f, 0},
               {-1.5f, -2},      {-2.5f, -2},        {10.15f, 10},       {-9.51f, -10},
               {0.49999997f, 0}, {1e10f, INT32_MAX}, {-1e10f, INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(engine2d::RoundToNearest(c.value), c.rounded) << c.value;
  // A plain cast of NaN or of an out-of-range float to int is undefined, so these results have to
  // be chosen explicitly.
  EXPECT_EQ(engine2d::RoundToNearest(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(engine2d::RoundToNearest(std::numeric_limits<float>::infinity()), INT32_MAX);
}

TEST(IntMath, TruncatesTowardZeroAndSaturates) {
  EXPECT_EQ(engine2d::TruncateToInt(7.9f), 7);
  EXPECT_EQ(engine2d::TruncateToInt(0.5f), 0);
  EXPECT_EQ(engine2d::TruncateToInt(-0.5f), 0);
  EXPECT_EQ(engine2d::TruncateToInt(-3.7f), -3);
  EXPECT_EQ(engine2d::TruncateToInt(3e9f), INT32_MAX);
  EXPECT_EQ(engine2d::ClampToInt32(int64_t{1} << 40), INT32_MAX);
  EXPECT_EQ(engine2d::ClampToInt32(-(int64_t{1} << 40)), INT32_MIN);
  EXPECT_EQ(engine2d::ClampToInt32(-12345), -12345);
}

}  // namespace
