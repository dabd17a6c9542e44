// SPDX-License-Identifier: MIT
#include <string_view>
#include <vector>

#include "palette.h"
#include "pixel_font.h"
#include "scene.h"
#include "text_draw.h"

namespace assetgen {

namespace {

// Draws a two-line sticker back to front: shadow, ink outline, yellow card, thin inner frame, then
// the lettering. The card is sized from the second line and anchored at kRight and kTop, so a
// longer text there pushes only the left edge.
constexpr std::string_view kLineOne = "MADE BY";
constexpr std::string_view kLineTwo = "THE ZANTOLO CREW";
constexpr float kBlock = 2;
constexpr float kRight = 984;
constexpr float kTop = 380;
constexpr float kPadding = 12;

}  // namespace

// A tilted comic sticker: yellow card, ink outline, red drop shadow.
void PaintBadge(Canvas& canvas) {
  const float width = TextWidth(kLineTwo, static_cast<int>(kBlock)) + 2 * kPadding;
  const float height = 2 * kGlyphSize * kBlock + 10 + 2 * kPadding;
  const float left = kRight - width, bottom = kTop + height;
  const float tilt = 5;
  // Both upright sides are height - 5 long and the right one sits 5 pixels higher, which shears
  // the card instead of rotating it; the text stays level.
  const std::vector<Point> card = {
      {left, kTop + tilt}, {kRight, kTop}, {kRight, bottom - tilt}, {left, bottom}};
  std::vector<Point> shadow;
  for (Point p : card) shadow.push_back({p.x + 6, p.y + 6});
  canvas.FillPolygon(shadow, FromBytes(180, 24, 60));
  // Stroked before the fill, which then covers the inner half of the line and leaves about 2.5
  // pixels showing.
  canvas.StrokePolygon(card, 5, kInk);
  canvas.FillPolygon(card, kYellow);
  canvas.StrokePolygon({{left + 5, kTop + tilt + 4},
                        {kRight - 5, kTop + 4},
                        {kRight - 5, bottom - tilt - 4},
                        {left + 5, bottom - 4}},
                       1.5f, kInk, 0.8f);
  const float lineOneX = left + width / 2 - TextWidth(kLineOne, static_cast<int>(kBlock)) / 2.0f;
  DrawLetters(canvas, kLineOne, {lineOneX, kTop + kPadding + 1, kBlock}, FromBytes(180, 24, 60));
  DrawLetters(canvas, kLineTwo,
              {left + kPadding, kTop + kPadding + kGlyphSize * kBlock + 9, kBlock}, kInk);
}

}  // namespace assetgen
