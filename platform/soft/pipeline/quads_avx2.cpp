// SPDX-License-Identifier: MIT
// Built with AVX2 enabled and optimised in every build (CMakeLists.txt). The quad loops it
// includes are compiled into the quad::avx2 namespace (quad_isa.h), so that none of their inline
// functions or templates can take the place of the SSE2 copies the other files use; the helpers
// from elsewhere that they call are all inlined here, which tests/build_checks/avx2_symbols.sh
// holds it to.
#define ZANTOLO_QUAD_ISA avx2

#include "soft/pipeline/quads_avx2.h"

#if defined(__x86_64__) && defined(__AVX2__)

#include "soft/pipeline/line_quads.h"
#include "soft/pipeline/row_prefetch.h"
#include "soft/pipeline/span_quads.h"
#include "soft/pipeline/sprite_row_quads.h"

namespace soft::pipeline {
namespace {

// Draw.template operator()<D, W>() for the pair asked for.
template <typename Draw>
void WithOrder(DepthOrder depth, BlendPath write, const Draw& draw) {
  // The loops take depth order and write path as template arguments, so the runtime values are
  // matched here against constants, the write path inside and the depth order outside. Three
  // orders times three write loops make nine instantiations of each draw.
  const auto withWrite = [&]<DepthOrder D>() {
    switch (write) {
      case BlendPath::kReplace:
        return draw.template operator()<D, BlendPath::kReplace>();
      case BlendPath::kSourceAlpha:
        return draw.template operator()<D, BlendPath::kSourceAlpha>();
      case BlendPath::kInvSourceColour:  // the sprite rows' alone: never asked for here
      case BlendPath::kGeneral:
        return draw.template operator()<D, BlendPath::kGeneral>();
    }
  };
  switch (depth) {
    case DepthOrder::kNone:
      return withWrite.template operator()<DepthOrder::kNone>();
    case DepthOrder::kFirst:
      return withWrite.template operator()<DepthOrder::kFirst>();
    case DepthOrder::kAfterAlphaTest:
      return withWrite.template operator()<DepthOrder::kAfterAlphaTest>();
  }
}

// The return value is the number of pixels done in each row, not a total: the caller takes up
// every row from that column.
template <bool kAlphaTest, bool kDepth, BlendPath kBlend>
int SpriteRows(const SpriteRowBlock& b) {
  // With eight lanes, a count of 29 gives 24 and leaves 5 to the caller; a count below 8 gives 0
  // and returns before any pixel is touched.
  const int count = b.count / quad::kWideLanes * quad::kWideLanes;
  if (count <= 0) return 0;
  // Alpha bits, reference and depth are the same for the whole block, so their registers are set
  // up once, outside the row loop.
  const quad::RowRegisters registers(b.alphaOr, b.alphaRef, b.z);
  // Uses b.count, not the rounded count, so the prefetch also covers the columns the caller
  // finishes. At 4 bytes a pixel, rows over 128 pixels pass PrefetchRow's 512-byte limit and are
  // skipped; depth rows, at 2 bytes, reach 256.
  const ptrdiff_t colourBytes = b.count * ptrdiff_t{sizeof(uint32_t)};
  const uint32_t* src = b.src;
  uint32_t* colour = b.colour;
  uint16_t* depth = b.depth;
  for (int row = 0; row < b.rows; ++row) {
    // Keeps the prefetch inside the block: with 5 rows, rows 0 to 2 ask for rows 2 to 4, and the
    // last two ask for nothing.
    if (row + kRowsAhead < b.rows) {
      PrefetchRow(src + kRowsAhead * b.srcPitch, colourBytes, false);
      PrefetchRow(colour + kRowsAhead * b.colourPitch, colourBytes, true);
      if constexpr (kDepth) {
        PrefetchRow(depth + kRowsAhead * b.depthPitch, b.count * ptrdiff_t{sizeof(uint16_t)}, true);
      }
    }
    quad::RowInRegisters<kAlphaTest, kDepth, kBlend>(registers, src, colour, depth, count);
    src += b.srcPitch;
    colour += b.colourPitch;
    // Pitches count elements, not bytes. Without the depth test the pointer may be null, so it is
    // neither advanced nor prefetched.
    if constexpr (kDepth) depth += b.depthPitch;
  }
  return count;
}

template <bool kAlphaTest, bool kDepth>
int SpriteRowsBlended(BlendPath blend, const SpriteRowBlock& b) {
  switch (blend) {
    case BlendPath::kReplace:
      return SpriteRows<kAlphaTest, kDepth, BlendPath::kReplace>(b);
    case BlendPath::kSourceAlpha:
      return SpriteRows<kAlphaTest, kDepth, BlendPath::kSourceAlpha>(b);
    case BlendPath::kInvSourceColour:
      return SpriteRows<kAlphaTest, kDepth, BlendPath::kInvSourceColour>(b);
    // No register loop exists for this blend; 0 leaves whole rows to the caller.
    case BlendPath::kGeneral:
      break;
  }
  return 0;
}

}  // namespace

void DrawSpansInAvx2(DepthOrder depth, BlendPath write, const DrawContext& ctx,
                     const TrianglePlanes& p, const float xs[3], const float ys[3]) {
  WithOrder(depth, write,
            [&]<DepthOrder D, BlendPath W>() { quad::DrawModulatedSpans<D, W>(ctx, p, xs, ys); });
}

void DrawLineInAvx2(DepthOrder depth, BlendPath write, const DrawContext& ctx,
                    const ScreenVertex& a, const ScreenVertex& b, bool lastPixel) {
  WithOrder(depth, write, [&]<DepthOrder D, BlendPath W>() {
    quad::DrawModulatedLine<D, W>(ctx, a, b, lastPixel);
  });
}

int DrawSpriteRowsInAvx2(AlphaTestPath alpha, DepthTestPath depth, BlendPath blend,
                         const SpriteRowBlock& block) {
  // Past this check, alpha is either "greater than" or treated as off, and a depth path other than
  // kOff takes the testing loops. A new enumerator would need its own case here.
  if (alpha == AlphaTestPath::kGeneral || depth == DepthTestPath::kGeneral) return 0;
  const bool alphaTest = alpha == AlphaTestPath::kGreater;
  if (depth == DepthTestPath::kOff) {
    return alphaTest ? SpriteRowsBlended<true, false>(blend, block)
                     : SpriteRowsBlended<false, false>(blend, block);
  }
  return alphaTest ? SpriteRowsBlended<true, true>(blend, block)
                   : SpriteRowsBlended<false, true>(blend, block);
}

}  // namespace soft::pipeline

#else

namespace soft::pipeline {

// Keeps the symbol defined for builds without AVX2. It draws nothing and cannot report that, so
// callers must check QuadsInAvx2() first.
void DrawSpansInAvx2(DepthOrder, BlendPath, const DrawContext&, const TrianglePlanes&,
                     const float[3], const float[3]) {}

void DrawLineInAvx2(DepthOrder, BlendPath, const DrawContext&, const ScreenVertex&,
                    const ScreenVertex&, bool) {}

// Here 0 does tell the caller that every pixel is still to be drawn.
int DrawSpriteRowsInAvx2(AlphaTestPath, DepthTestPath, BlendPath, const SpriteRowBlock&) {
  return 0;
}

}  // namespace soft::pipeline

#endif
