// SPDX-License-Identifier: MIT
#include <cmath>
#include <string_view>
#include <vector>

#include "palette.h"
#include "pixel_font.h"
#include "scene.h"
#include "text_draw.h"

namespace assetgen {

namespace {

// Paints the key legend: a bevelled panel holding two sections, each a heading, a rule and a row
// per key. The panel goes down first because everything else is drawn over it. A running y, the
// top of the current text line, passes from one section to the next. The horizontal positions
// derive from the panel's edges, while its height is fixed and has to be kept in step with the
// number of rows.
constexpr float kBlock = 3;
constexpr float kKeyBlock = 2;  // for labels too long for the text size, like ESC
constexpr float kPanelLeft = 318;
constexpr float kPanelRight = 682;
constexpr float kPanelTop = 146;
constexpr float kPanelBottom = 350;
constexpr float kCut = 14;  // the panel's bevelled corners
constexpr float kKeyLeft = kPanelLeft + 22;
constexpr float kKeyWidth = 44;
// Works out at 400. The longest meaning, 14 letters at block 3, is 249 wide and ends at 649, short
// of the heading rule's end at 660.
constexpr float kTextLeft = kKeyLeft + kKeyWidth + 16;
constexpr float kLineHeight = 28;
constexpr float kHeadingSpace = 32;

struct KeyLine {
  std::string_view key;
  std::string_view meaning;
};

// The keys that start the launcher's game, then those that matter inside it.
constexpr std::string_view kStartHeading = "START THE GAME";
constexpr KeyLine kStartKeys[] = {{"1", "IN A WINDOW"}, {"2", "IN FULL SCREEN"}};
constexpr std::string_view kGameHeading = "IN THE GAME";
constexpr KeyLine kGameKeys[] = {{"ESC", "QUIT THE GAME"}, {"X", "TURBO BOOST"}};

const Rgb kPanel = FromBytes(18, 10, 40);
const Rgb kKeyTop = FromBytes(236, 232, 250);
const Rgb kKeySide = FromBytes(150, 140, 190);

// Corners run clockwise from the top left. The cut must not exceed half the shorter side, or the
// edges would cross.
std::vector<Point> Bevelled(float l, float t, float r, float b, float cut) {
  return {{l + cut, t}, {r - cut, t}, {r, t + cut}, {r, b - cut},
          {r - cut, b}, {l + cut, b}, {l, b - cut}, {l, t + cut}};
}

void PaintPanel(Canvas& canvas) {
  const auto outer = Bevelled(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, kCut);
  canvas.FillPolygon(
      Bevelled(kPanelLeft + 6, kPanelTop + 6, kPanelRight + 6, kPanelBottom + 6, kCut), kInk, 0.6f);
  canvas.FillPolygon(outer, kPanel, 0.86f);
  canvas.StrokePolygon(outer, 4, kInk);
  canvas.StrokePolygon(
      Bevelled(kPanelLeft + 5, kPanelTop + 5, kPanelRight - 5, kPanelBottom - 5, kCut - 2), 1.5f,
      kNeonCyan, 0.8f);
}

// A key cap: a light top face over a darker front, label in ink.
void PaintKeyCap(Canvas& canvas, std::string_view key, float y) {
  const float top = y - 4, bottom = y + kGlyphSize * kBlock + 4;
  canvas.FillRect(kKeyLeft - 2, top - 2, kKeyLeft + kKeyWidth + 2, bottom + 2, kInk);
  canvas.FillRect(kKeyLeft, top, kKeyLeft + kKeyWidth, bottom, kKeySide);
  canvas.FillRect(kKeyLeft + 2, top + 1, kKeyLeft + kKeyWidth - 2, bottom - 4, kKeyTop);
  // A label keeps the normal block while it leaves 6 pixels free on either side, so up to 32 wide.
  // "X" takes 15 and stays; "ESC" would take 51 and drops to block 2, where it is 34 wide.
  const float block = TextWidth(key, kBlock) <= kKeyWidth - 12 ? kBlock : kKeyBlock;
  const float labelX = kKeyLeft + kKeyWidth / 2 - TextWidth(key, static_cast<int>(block)) / 2.0f;
  const float labelY = top + 1 + (bottom - 4 - top - 1) / 2 - kGlyphSize * block / 2;
  // Centring can give half pixels, such as 354.5 for a one-letter label; rounding puts the blocks
  // back on whole pixels.
  DrawLetters(canvas, key, {std::round(labelX), std::round(labelY), block}, kInk);
}

// Returns the y just below the last row, where the next section can start. The count must not
// exceed the array, since the pointer carries no length.
float PaintSection(Canvas& canvas, std::string_view heading, const KeyLine* lines, int count,
                   float y) {
  DrawShadowedText(canvas, heading, kKeyLeft, y, kBlock, kYellow, FromBytes(170, 40, 40));
  canvas.FillRect(kKeyLeft, y + 20, kPanelRight - 22, y + 22, kNeonPink, 0.8f);
  y += kHeadingSpace;
  for (int i = 0; i < count; ++i) {
    PaintKeyCap(canvas, lines[i].key, y);
    DrawShadowedText(canvas, lines[i].meaning, kTextLeft, y, kBlock, kWhite, kInk);
    y += kLineHeight;
  }
  return y;
}

}  // namespace

void PaintLegend(Canvas& canvas) {
  PaintPanel(canvas);
  float y = kPanelTop + 18;
  y = PaintSection(canvas, kStartHeading, kStartKeys, 2, y);
  // The first section starts at 164 and returns 252, so this one starts at 258. Its last cap,
  // border included, ends at 339, inside the panel's bottom at 350; another row would reach 367.
  PaintSection(canvas, kGameHeading, kGameKeys, 2, y + 6);
}

}  // namespace assetgen
