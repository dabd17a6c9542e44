// Eight pixels at a time for the sprite rows of sprite_rows_sse2.h, on processors with AVX2:
// the same tests and the same 16-bit arithmetic in lanes twice as wide, so bit for bit what the
// four-pixel rows (and the one-pixel chain) give. Compiled on its own with AVX2 enabled and
// called only once EightPixelRowsAvailable() has said yes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "soft/pipeline/sprite_row_blend.h"

namespace soft::pipeline {

// Whether this processor runs the eight-pixel rows (false where they are not built).
bool EightPixelRowsAvailable();

// rows × count texels (rows srcPitch apart, left to right) onto as many pixels, colour and
// depth rows their pitches apart (depth may be null without the depth test), all with the same
// depth z and the texels' alpha or'ed with alphaOr.
struct EightPixelBlock {
  const uint32_t* src = nullptr;
  ptrdiff_t srcPitch = 0;
  uint32_t* colour = nullptr;
  ptrdiff_t colourPitch = 0;
  uint16_t* depth = nullptr;
  ptrdiff_t depthPitch = 0;
  int count = 0, rows = 0;
  uint32_t alphaOr = 0, alphaRef = 0;
  uint16_t z = 0;
};

// Draws the first count rounded down to eight pixels of every row of the block, and returns
// that many; the caller finishes each row. The row loop is in here, so that a damaged
// rectangle's narrow rows cost little more than their pixels. Defined (for every combination)
// where it is compiled.
template <bool kAlphaTest, bool kDepth, FourPixelBlend kBlend>
int EightPixelRows(const EightPixelBlock& block);

}  // namespace soft::pipeline
