// SPDX-License-Identifier: MIT
// The quad loops of the modulated spans and lines and of the sprite rows built for AVX2
// (quads_avx2.cpp): the same loops and the same pixels as their SSE2 build, the spans'
// double-precision plane arithmetic four lanes a register instead of two, the sprite rows eight
// pixels a register instead of four, and every operation in the three-operand encoding. Called
// only while QuadsInAvx2() (instruction_set.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "soft/pipeline/pixel_path.h"
#include "soft/pipeline/pixel_classes.h"

namespace soft::pipeline {

struct DrawContext;
struct TrianglePlanes;
struct ScreenVertex;

// DrawModulatedSpans<depth, write> and DrawModulatedLine<depth, write> of the AVX2 build.
void DrawSpansInAvx2(DepthOrder depth, BlendPath write, const DrawContext& ctx,
                     const TrianglePlanes& p, const float xs[3], const float ys[3]);
void DrawLineInAvx2(DepthOrder depth, BlendPath write, const DrawContext& ctx,
                    const ScreenVertex& a, const ScreenVertex& b, bool lastPixel);

// rows × count texels (rows srcPitch apart, left to right) onto as many pixels, colour and
// depth rows their pitches apart (depth may be null without the depth test), all with the same
// depth z and the texels' alpha or'ed with alphaOr.
struct SpriteRowBlock {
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

// Draws the first count rounded down to eight pixels of every row of the block with the alpha
// test off or "greater than", the depth test off or "less or equal" with writes, and a blend
// but the general one; returns that many, and the caller finishes each row. The row loop is in
// here, so that a damaged rectangle's narrow rows cost little more than their pixels.
int DrawSpriteRowsInAvx2(AlphaTestPath alpha, DepthTestPath depth, BlendPath blend,
                         const SpriteRowBlock& block);

}  // namespace soft::pipeline
