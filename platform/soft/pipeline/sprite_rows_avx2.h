// Eight pixels at a time for the sprite rows of sprite_rows_sse2.h, on processors with AVX2:
// the same tests and the same 16-bit arithmetic in lanes twice as wide, so bit for bit what the
// four-pixel rows (and the one-pixel chain) give. Compiled on its own with AVX2 enabled and
// called only once EightPixelRowsAvailable() has said yes.
#pragma once

#include <cstdint>

#include "soft/pipeline/sprite_row_blend.h"

namespace soft::pipeline {

// Whether this processor runs the eight-pixel rows (false where they are not built).
bool EightPixelRowsAvailable();

// Returns how many pixels it drew (a multiple of eight); the caller finishes the rest. Defined
// (for every combination) where it is compiled.
template <bool kAlphaTest, bool kDepth, FourPixelBlend kBlend>
int EightPixelRow(const uint32_t* src, uint32_t alphaOr, uint32_t alphaRef, uint16_t z,
                  uint32_t* colour, uint16_t* depth, int count);

}  // namespace soft::pipeline
