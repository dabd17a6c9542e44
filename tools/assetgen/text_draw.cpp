// SPDX-License-Identifier: MIT
#include "text_draw.h"

#include "pixel_font.h"

namespace assetgen {

// Turns text into one sheared quad for each set glyph pixel and paints them in order. LetterQuads
// does the geometry; the two DrawLetters overloads differ only in filling its quads with a paint
// or a flat color. DrawShadowedText uses the flat one twice, shadow first, so that the letters
// cover it.
std::vector<std::vector<Point>> LetterQuads(std::string_view text, const Lettering& style) {
  std::vector<std::vector<Point>> quads;
  const float textHeight = kGlyphSize * style.block;
  const float baseline = style.y + textHeight;
  for (size_t i = 0; i < text.size(); ++i) {
    // The extra block in the advance leaves a blank column between glyphs.
    const float glyphX = style.x + i * (kGlyphSize + 1) * style.block;
    for (int row = 0; row < kGlyphSize; ++row) {
      for (int column = 0; column < kGlyphSize; ++column) {
        if (!GlyphBit(text[i], column, row)) continue;
        const float x0 = glyphX + column * style.block - style.grow;
        const float x1 = x0 + style.block + 2 * style.grow;
        const float y0 = style.y + row * style.block - style.grow;
        const float y1 = y0 + style.block + 2 * style.grow;
        // The baseline stays put: at slant 0.25 a corner 20 pixels above it moves 5 to the right,
        // while one grown below it moves left.
        const float shiftTop = (baseline - y0) * style.slant;
        const float shiftBottom = (baseline - y1) * style.slant;
        quads.push_back({{x0 + shiftTop, y0},
                         {x1 + shiftTop, y0},
                         {x1 + shiftBottom, y1},
                         {x0 + shiftBottom, y1}});
      }
    }
  }
  return quads;
}

void DrawLetters(Canvas& canvas, std::string_view text, const Lettering& style, const Paint& paint,
                 float alpha) {
  for (const auto& quad : LetterQuads(text, style)) canvas.FillPolygon(quad, paint, alpha);
}

void DrawLetters(Canvas& canvas, std::string_view text, const Lettering& style, Rgb color,
                 float alpha) {
  for (const auto& quad : LetterQuads(text, style)) canvas.FillPolygon(quad, color, alpha);
}

void DrawShadowedText(Canvas& canvas, std::string_view text, float x, float y, float block,
                      Rgb color, Rgb shadow) {
  // Block 3 puts the shadow 2 pixels right and down.
  DrawLetters(canvas, text, {x + block / 1.5f, y + block / 1.5f, block}, shadow);
  DrawLetters(canvas, text, {x, y, block}, color);
}

}  // namespace assetgen
