// SPDX-License-Identifier: MIT
#include "font_sheet.h"

#include <array>

#include "pixel_font.h"

namespace assetgen {

namespace {

constexpr int kCell = 16;
constexpr int kCellsPerRow = 20;
constexpr int kSheetRows = 3;
constexpr int kMaskWidth = 10;
constexpr int kMaskHeight = 9;
// The glyph body starts one pixel in from the highlight edge: column 3 and row 0 carry the
// orange outline, column 14 and row 10 the dark red shadow.
constexpr int kMaskLeft = 4;
constexpr int kMaskTop = 1;

constexpr std::array<uint8_t, 3> kYellow = {255, 255, 0};
constexpr std::array<uint8_t, 3> kOrange = {255, 140, 0};
constexpr std::array<uint8_t, 3> kGreen = {40, 200, 0};
constexpr std::array<uint8_t, 3> kDarkRed = {150, 0, 0};

// Pixel rows of the five glyph rows: the middle bar is one pixel thin, which keeps the letters
// open at this size and leaves room for the bevel.
constexpr std::array<int, kMaskHeight> kRowOfPixel = {0, 0, 1, 1, 2, 3, 3, 4, 4};

bool InMask(char code, int x, int y) {
  if (x < 0 || y < 0 || x >= kMaskWidth || y >= kMaskHeight) return false;
  return GlyphBit(code, x / 2, kRowOfPixel[y]);
}

// Body yellow with a green lower lip; outside the body, an orange highlight up and left and a
// dark red shadow down and right.
const uint8_t* ShadeOf(char code, int x, int y) {
  if (InMask(code, x, y)) {
    const bool lowerLip = !InMask(code, x, y + 1) && InMask(code, x, y - 1);
    return lowerLip ? kGreen.data() : kYellow.data();
  }
  if (InMask(code, x + 1, y) || InMask(code, x, y + 1) || InMask(code, x + 1, y + 1)) {
    return kOrange.data();
  }
  if (InMask(code, x - 1, y) || InMask(code, x, y - 1) || InMask(code, x - 1, y - 1)) {
    return kDarkRed.data();
  }
  return nullptr;
}

void PaintGlyph(Image& sheet, char code) {
  const int cell = code - kFirstGlyphCode;
  const int cellX = kCell * (cell % kCellsPerRow);
  const int cellY = kCell * (cell / kCellsPerRow);
  for (int y = -1; y <= kMaskHeight; ++y) {
    for (int x = -1; x <= kMaskWidth; ++x) {
      const uint8_t* shade = ShadeOf(code, x, y);
      if (!shade) continue;
      uint8_t* pixel = sheet.At(cellX + kMaskLeft + x, cellY + kMaskTop + y);
      pixel[0] = shade[0];
      pixel[1] = shade[1];
      pixel[2] = shade[2];
    }
  }
}

}  // namespace

Image PaintFontSheet() {
  Image sheet(kCell * kCellsPerRow, kCell * kSheetRows, 3);
  for (int code = kFirstGlyphCode; code <= kLastGlyphCode; ++code) {
    PaintGlyph(sheet, static_cast<char>(code));
  }
  return sheet;
}

}  // namespace assetgen
