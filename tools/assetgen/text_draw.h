// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "canvas.h"

namespace assetgen {

// Lettering with the pixel font on the canvas: every glyph block becomes a quad, sheared to the
// right by `slant` pixels per pixel of height (for italics) and grown by `grow` on every side
// (for outlines and extrusions drawn behind the letters).
struct Lettering {
  float x = 0, y = 0;  // top-left corner of the first glyph
  float block = 1;
  float slant = 0;
  float grow = 0;
};

std::vector<std::vector<Point>> LetterQuads(std::string_view text, const Lettering& style);

void DrawLetters(Canvas& canvas, std::string_view text, const Lettering& style, const Paint& paint,
                 float alpha = 1.0f);
void DrawLetters(Canvas& canvas, std::string_view text, const Lettering& style, Rgb color,
                 float alpha = 1.0f);

// Text with a one-block drop shadow, the way the legend and badge are lettered.
void DrawShadowedText(Canvas& canvas, std::string_view text, float x, float y, float block,
                      Rgb color, Rgb shadow);

}  // namespace assetgen
