// SPDX-License-Identifier: MIT
// The two line styles of the scroller. Both queue sub-rectangles of the font's glyph sheet;
// characters whose cell is not on the sheet queue nothing.
#include <cmath>

#include "engine2d/glyph_cells.h"
#include "engine2d/int_math.h"
#include "engine2d/scroller.h"
#include "engine2d/sprites.h"

namespace engine2d {
namespace {

constexpr int32_t kOpaque = 255;
constexpr float kPi = 3.1415927f;
// One full wave spans this many pixels of column x + phase.
constexpr float kHalfWavelength = 360.0f;
constexpr float kFullSize = 100.0f;  // percent
constexpr int32_t kStretchEveryColumn = 1;
constexpr int32_t kFirstScaleMode = 2;

struct SheetSize {
  int32_t width = 0;
  int32_t height = 0;
};

SheetSize SheetOf(engine::Handle font) {
  return {SpriteWidth(font), SpriteHeight(font)};
}

// The part of a cell that lies on the line [left, right].
struct CellSpan {
  int64_t drawX = 0;
  int64_t fromX = 0;
  int64_t width = 0;
};

CellSpan ClipToLine(int64_t cellX, int32_t sourceX, int64_t left, int64_t right) {
  CellSpan span{cellX, sourceX, kGlyphSize};
  if (cellX < left) {
    const int64_t cut = left - cellX;
    span = {left, sourceX + cut, kGlyphSize - cut};
  }
  // A line narrower than a cell cuts both sides of it.
  if (cellX + kGlyphSize > right) span.width -= cellX + kGlyphSize - right;
  return span;
}

}  // namespace

void QueueTextLine(const engine::Scroller& scroller, int32_t x, int32_t y, std::string_view text) {
  const int64_t left = scroller.left;
  const int64_t right = left + scroller.width;
  const SheetSize sheet = SheetOf(scroller.fontSprite);
  for (size_t i = 0; i < text.size(); ++i) {
    const int64_t cellX = x + static_cast<int64_t>(i) * kGlyphSize;
    if (cellX > right) return;  // this character and every later one are past the line
    const GlyphCell cell = GlyphCellOf(text[i]);
    if (!IsOnSheet(cell, sheet.width, sheet.height)) continue;
    const CellSpan span = ClipToLine(cellX, cell.sourceX, left, right);
    // Width 0 (a cell just touching an end) still queues; a cell wholly beyond the left end,
    // which a speed above one cell per frame leaves behind, does not.
    if (span.width < 0) continue;
    QueueSpriteRect(scroller.fontSprite, ClampToInt32(span.drawX), y, ClampToInt32(span.fromX),
                    cell.sourceY, ClampToInt32(span.width), kGlyphSize, kOpaque);
  }
}

void QueueWaveText(engine::Scroller& scroller, int32_t x, int32_t y, std::string_view text) {
  scroller.phase = scroller.phase + scroller.phaseStep;
  const engine::Handle font = scroller.fontSprite;
  const int64_t screenWidth = engine::Engine().layerScreenWidth;
  const float amplitude = static_cast<float>(scroller.amplitude);
  const SheetSize sheet = SheetOf(font);
  for (size_t i = 0; i < text.size(); ++i) {
    const GlyphCell cell = GlyphCellOf(text[i]);
    const bool onSheet = IsOnSheet(cell, sheet.width, sheet.height);
    for (int32_t j = 0; j < kGlyphSize; ++j) {
      const int64_t columnX = x + static_cast<int64_t>(i) * kGlyphSize + j;
      if (onSheet) {
        const float angle = (static_cast<float>(columnX) + scroller.phase) * kPi / kHalfWavelength;
        const float lift = std::sin(angle) * amplitude;
        if (scroller.zoomMode == kStretchEveryColumn) SetSpriteZoom(font, kFullSize, lift);
        QueueSpriteRect(font, ClampToInt32(columnX),
                        ClampToInt32(int64_t{y} + RoundToNearest(lift)), cell.sourceX + j,
                        cell.sourceY, 1, kGlyphSize, kOpaque);
      }
      // The column that crosses the screen's right edge is the line's last.
      if (columnX > screenWidth) {
        if (scroller.zoomMode >= kFirstScaleMode)
          SetSpriteZoom(font, kFullSize, static_cast<float>(scroller.zoomMode) * kFullSize);
        return;
      }
    }
  }
}

}  // namespace engine2d
