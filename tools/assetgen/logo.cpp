// SPDX-License-Identifier: MIT
#include <string_view>

#include "palette.h"
#include "pixel_font.h"
#include "scene.h"
#include "text_draw.h"

namespace assetgen {

namespace {

// The game's title, our own invention, and the launcher's name beneath it.
constexpr std::string_view kGameTitle = "VELTRA RUSH";
constexpr std::string_view kProductName = "ZANTOLO";

// TitleFill and NameFill derive their colour bands from these tops and block sizes, so moving or
// resizing the lettering moves its gradient too.
constexpr float kTitleBlock = 8;
constexpr float kTitleTop = 14;
constexpr float kSlant = 0.22f;
constexpr int kExtrudeDepth = 9;

constexpr float kNameBlock = 5;
constexpr float kNameTop = 94;

// Left edge that centres a slanted line. The slant spreads a glyph sideways by its height times
// kSlant, and half of that is taken off: for the title 40 × 0.22 = 8.8, so 4.4 pixels. The block
// is cut to an integer for the width, so it should be a whole number.
float CentredX(std::string_view text, float block) {
  return kPictureWidth / 2.0f - TextWidth(text, static_cast<int>(block)) / 2.0f -
         kGlyphSize * block * kSlant / 2;
}

// Hot metal: pale yellow at the top, a hard break at the middle into orange and red.
Rgb TitleFill(float y) {
  // t runs from 0 at y 14 to 1 at y 54. At y 34 it is exactly 0.5 and takes the lower branch,
  // which starts from a different colour and so makes the hard break.
  const float t = (y - kTitleTop) / (kGlyphSize * kTitleBlock);
  if (t < 0.5f) return Mix(FromBytes(255, 252, 200), FromBytes(255, 214, 30), t / 0.5f);
  return Mix(FromBytes(255, 150, 20), FromBytes(226, 40, 50), (t - 0.5f) / 0.5f);
}

// Chrome: sky blue over a white horizon line, deep blue below it.
Rgb NameFill(float y) {
  // The same scheme over y 94 to 119, with the break at 106.5.
  const float t = (y - kNameTop) / (kGlyphSize * kNameBlock);
  if (t < 0.5f) return Mix(FromBytes(120, 220, 255), FromBytes(240, 252, 255), t / 0.5f);
  return Mix(FromBytes(40, 110, 230), FromBytes(120, 200, 255), (t - 0.5f) / 0.5f);
}

// Layers go from back to front: ink behind the whole extrusion, the coloured sides, an ink edge
// around the face, then the face.
void PaintTitle(Canvas& canvas) {
  const float x = CentredX(kGameTitle, kTitleBlock);
  // Covers every depth step before any side is coloured; in a shared loop, the wide ink of one
  // step would paint over the side of the step behind it. The deepest copy sits 5.4 right and 9
  // down.
  for (int i = kExtrudeDepth; i >= 0; --i) {
    DrawLetters(canvas, kGameTitle, {x + i * 0.6f, kTitleTop + i, kTitleBlock, kSlant, 4.5f}, kInk);
  }
  // Runs from the deepest copy forward so nearer ones overlap it, and stops at 1 because the face
  // takes offset 0.
  for (int i = kExtrudeDepth; i >= 1; --i) {
    const Rgb side = Mix(FromBytes(150, 20, 70), FromBytes(70, 10, 60), i / float(kExtrudeDepth));
    DrawLetters(canvas, kGameTitle, {x + i * 0.6f, kTitleTop + i, kTitleBlock, kSlant, 0.6f}, side);
  }
  DrawLetters(canvas, kGameTitle, {x, kTitleTop, kTitleBlock, kSlant, 1.4f}, kInk);
  DrawLetters(canvas, kGameTitle, {x, kTitleTop, kTitleBlock, kSlant},
              [](float, float y) { return TitleFill(y); });
}

// A four-pointed glint, the comic sign for polished metal.
void PaintGlint(Canvas& canvas, float cx, float cy, float size) {
  // The inner corners sit a fifth of the size from the centre on both axes, which keeps the points
  // thin: 2.4 against 12 for the larger glint.
  const float w = size / 5;
  canvas.FillPolygon({{cx, cy - size},
                      {cx + w, cy - w},
                      {cx + size, cy},
                      {cx + w, cy + w},
                      {cx, cy + size},
                      {cx - w, cy + w},
                      {cx - size, cy},
                      {cx - w, cy - w}},
                     kWhite);
}

void PaintRibbon(Canvas& canvas) {
  const float half = TextWidth(kProductName, static_cast<int>(kNameBlock)) / 2.0f + 34;
  // The name is 25 high from y 94, so the band from 85 to 128 leaves 9 pixels above and below it.
  const float cx = kPictureWidth / 2.0f, top = kNameTop - 9, bottom = kNameTop + 34;
  // Both ends shift 12 to the right from top to bottom. The fifth point pulls the left edge inward
  // at half height, giving a notched tail.
  const std::vector<Point> band = {{cx - half - 14, top},
                                   {cx + half + 6, top},
                                   {cx + half + 18, bottom},
                                   {cx - half - 2, bottom},
                                   {cx - half + 6, (top + bottom) / 2}};
  // Stroked before the fill, which then hides the part of the outline lying inside the band.
  canvas.StrokePolygon(band, 7, kInk);
  canvas.FillPolygon(band, [=](float, float y) {
    // The colour changes at 106.5, the height where the lettering's own gradient breaks.
    return y < (top + bottom) / 2 ? FromBytes(226, 40, 140) : FromBytes(160, 20, 110);
  });
  canvas.FillRect(cx - half, bottom - 6, cx + half + 10, bottom - 4, kNeonPink, 0.7f);
}

void PaintName(Canvas& canvas) {
  const float x =
      kPictureWidth / 2.0f - TextWidth(kProductName, static_cast<int>(kNameBlock)) / 2.0f;
  DrawLetters(canvas, kProductName, {x + 3, kNameTop + 3, kNameBlock, kSlant, 2.5f}, kInk);
  DrawLetters(canvas, kProductName, {x, kNameTop, kNameBlock, kSlant, 2.5f}, kInk);
  DrawLetters(canvas, kProductName, {x, kNameTop, kNameBlock, kSlant},
              [](float, float y) { return NameFill(y); });
}

}  // namespace

void PaintLogo(Canvas& canvas) {
  PaintTitle(canvas);
  const float titleLeft = CentredX(kGameTitle, kTitleBlock);
  // Leaves the slant out; the offsets below are measured from the unslanted width.
  const float titleRight = titleLeft + TextWidth(kGameTitle, static_cast<int>(kTitleBlock));
  PaintGlint(canvas, titleLeft + 14, kTitleTop + 4, 12);
  PaintGlint(canvas, titleRight + 2, kTitleTop + 30, 9);
  PaintRibbon(canvas);
  PaintName(canvas);
}

}  // namespace assetgen
