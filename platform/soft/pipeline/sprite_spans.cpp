// SPDX-License-Identifier: MIT
#include "soft/pipeline/sprite_spans.h"

#include "soft/pipeline/instruction_set.h"
#include "soft/pipeline/quads_avx2.h"
#include "soft/pipeline/row_prefetch.h"
#include "soft/pipeline/pixel_classes.h"
#include "soft/pipeline/sprite_row_quads.h"

namespace soft::pipeline {
namespace {

template <BlendPath B>
inline uint32_t BlendPixel(const PixelOps& ops, uint32_t s, uint32_t d) {
  if constexpr (B == BlendPath::kReplace) {
    return s;
  } else if constexpr (B == BlendPath::kSourceAlpha) {
    // The blend's exact results at the two ends, without the arithmetic.
    const uint32_t a = AlphaOf(s);
    if (a == 255) return s | kOpaqueAlpha;
    if (a == 0) return d | kOpaqueAlpha;
    return BlendSrcAlpha(s, d);
  } else if constexpr (B == BlendPath::kInvSourceColour) {
    return Blend(D3DBLENDOP_ADD, D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA, 0, s, d);
  } else {
    return Blend(ops.blendOp, ops.srcBlend, ops.destBlend, ops.blendFactor, s, d);
  }
}

// What a row needs, held in locals so that the pixel stores cannot make the compiler reload
// them every pixel.
struct RowState {
  PixelOps ops;
  uint32_t alphaOr, tint, alphaRef, writeMask;
  uint16_t z;
};

// One pixel: the same chain as WritePixel, specialised.
template <AlphaTestPath A, DepthTestPath D, BlendPath B, bool Tinted>
inline void PixelStep(const RowState& r, uint32_t texel, uint32_t* colour, uint16_t* depth) {
  uint32_t s = texel | r.alphaOr;
  if constexpr (Tinted) s = ModulateArgb(s, r.tint);
  if constexpr (A != AlphaTestPath::kGeneral && D != DepthTestPath::kGeneral &&
                B != BlendPath::kGeneral) {
    // Without branches: sprite texels pass and fail the tests in no predictable order.
    bool pass = true;
    if constexpr (A == AlphaTestPath::kGreater) pass = AlphaOf(s) > r.alphaRef;
    if constexpr (D == DepthTestPath::kLessEqualWrite) {
      const uint16_t stored = *depth;
      pass = pass && r.z <= stored;
      *depth = pass ? r.z : stored;
    }
    const uint32_t d = *colour;
    uint32_t value;
    if constexpr (B == BlendPath::kSourceAlpha) {
      value = BlendSrcAlpha(s, d);
    } else {
      value = BlendPixel<B>(r.ops, s, d);
    }
    *colour = pass ? ApplyWriteMask(r.writeMask, value, d) : d;
    return;
  }
  if constexpr (A == AlphaTestPath::kGreater) {
    if (AlphaOf(s) <= r.alphaRef) return;
  } else if constexpr (A == AlphaTestPath::kGeneral) {
    if (!Compare(r.ops.alphaFunc, AlphaOf(s), r.alphaRef)) return;
  }
  if constexpr (D == DepthTestPath::kLessEqualWrite) {
    if (r.z > *depth) return;
    *depth = r.z;
  } else if constexpr (D == DepthTestPath::kGeneral) {
    if (!Compare(r.ops.depthFunc, r.z, *depth)) return;
    if (r.ops.depthWrite) *depth = r.z;
  }
  const uint32_t d = *colour;
  *colour = ApplyWriteMask(r.writeMask, BlendPixel<B>(r.ops, s, d), d);
}

// Rows the quad loops can take: untinted, left to right, all colour channels written, the
// alpha test off or "greater than", depth off or "less or equal" with writes, and any blend
// but the general one.
template <AlphaTestPath A, DepthTestPath D, BlendPath B, bool Tinted>
constexpr bool kQuadMode = !Tinted && A != AlphaTestPath::kGeneral &&
                           D != DepthTestPath::kGeneral && B != BlendPath::kGeneral;

template <AlphaTestPath A, DepthTestPath D, BlendPath B, bool Tinted>
inline void Row(const RowState& r, const uint32_t* src, ptrdiff_t step, uint32_t* colour,
                uint16_t* depth, int count) {
  constexpr bool kDepth = D != DepthTestPath::kOff;
  int i = 0;
#if defined(__SSE2__)
  if constexpr (kQuadMode<A, D, B, Tinted>) {
    if (count >= quad::kWideLanes && step == 1 && r.writeMask == kAllChannels) {
      i = quad::SpriteRow<A == AlphaTestPath::kGreater, kDepth, B>(src, r.alphaOr, r.alphaRef, r.z,
                                                                   colour, depth, count);
      src += i;
    }
  }
#endif
  for (; i < count; ++i, src += step) {
    PixelStep<A, D, B, Tinted>(r, *src, colour + i, kDepth ? depth + i : nullptr);
  }
}

// The first pixels of every row of the block, eight at a time, where the loops run in their
// AVX2 build: how many of each row that drew (none otherwise).
constexpr int kAvx2RowPixels = 8;
template <AlphaTestPath A, DepthTestPath D, BlendPath B, bool Tinted>
int WideColumns(const RowState& r, const SpriteBlock& b) {
  if constexpr (kQuadMode<A, D, B, Tinted>) {
    if (b.count >= kAvx2RowPixels && b.step == 1 && r.writeMask == kAllChannels && QuadsInAvx2()) {
      return DrawSpriteRowsInAvx2(
          A, D, B,
          SpriteRowBlock{b.src, b.srcRowStep, b.colour, b.colourPitch, b.depth, b.depthPitch,
                         b.count, b.rows, r.alphaOr, r.alphaRef, r.z});
    }
  }
  return 0;
}

template <AlphaTestPath A, DepthTestPath D, BlendPath B, bool Tinted>
void Span(const SpriteSpanContext& c, const SpriteBlock& b) {
  const RowState r{c.ops, c.alphaOr, c.tint, c.ops.alphaRef, c.ops.writeMask, c.z};
  const uint32_t* src = b.src;
  uint32_t* colour = b.colour;
  uint16_t* depth = b.depth;
  if (b.count == 1) {
    // A text scroller draws its glyphs a column at a time, a thousand columns a frame: four
    // rows at a time where the four-pixel arithmetic serves, then one pixel a row, without the
    // row loop's set-up.
    int row = 0;
#if defined(__SSE2__)
    if constexpr (kQuadMode<A, D, B, Tinted>) {
      if (r.writeMask == kAllChannels) {
        constexpr bool kDepth = D != DepthTestPath::kOff;
        row = quad::SpriteColumn<A == AlphaTestPath::kGreater, kDepth, B>(
            src, b.srcRowStep, r.alphaOr, r.alphaRef, r.z, colour, b.colourPitch, depth,
            b.depthPitch, b.rows);
        src += row * b.srcRowStep;
        colour += row * b.colourPitch;
        if constexpr (kDepth) depth += row * b.depthPitch;
      }
    }
#endif
    for (; row < b.rows; ++row) {
      PixelStep<A, D, B, Tinted>(r, *src, colour, depth);
      src += b.srcRowStep;
      colour += b.colourPitch;
      if constexpr (D != DepthTestPath::kOff) depth += b.depthPitch;
    }
    return;
  }
  // The rest of each row: all of it, or what the eight-pixel rows left (fewer than eight
  // pixels), whose lines they asked for already.
  const int done = WideColumns<A, D, B, Tinted>(r, b);
  const int count = b.count - done;
  if (count <= 0) return;
  src += done;
  colour += done;
  if constexpr (D != DepthTestPath::kOff) depth += done;
  const bool prefetch = done == 0;
  // A mirrored row reads its texels leftwards from src.
  const ptrdiff_t srcLead = b.step < 0 ? 1 - count : 0;
  const ptrdiff_t colourBytes = count * ptrdiff_t{sizeof(uint32_t)};
  for (int row = 0; row < b.rows; ++row) {
    if (prefetch && row + kRowsAhead < b.rows) {
      PrefetchRow(src + kRowsAhead * b.srcRowStep + srcLead, colourBytes, false);
      PrefetchRow(colour + kRowsAhead * b.colourPitch, colourBytes, true);
      if constexpr (D != DepthTestPath::kOff) {
        PrefetchRow(depth + kRowsAhead * b.depthPitch, count * ptrdiff_t{sizeof(uint16_t)}, true);
      }
    }
    Row<A, D, B, Tinted>(r, src, b.step, colour, depth, count);
    src += b.srcRowStep;
    colour += b.colourPitch;
    if constexpr (D != DepthTestPath::kOff) depth += b.depthPitch;
  }
}

template <AlphaTestPath A, DepthTestPath D, BlendPath B>
SpriteSpanFn PickTint(bool tinted) {
  return tinted ? &Span<A, D, B, true> : &Span<A, D, B, false>;
}

template <AlphaTestPath A, DepthTestPath D>
SpriteSpanFn PickBlend(BlendPath b, bool tinted) {
  switch (b) {
    case BlendPath::kReplace:
      return PickTint<A, D, BlendPath::kReplace>(tinted);
    case BlendPath::kSourceAlpha:
      return PickTint<A, D, BlendPath::kSourceAlpha>(tinted);
    case BlendPath::kInvSourceColour:
      return PickTint<A, D, BlendPath::kInvSourceColour>(tinted);
    default:
      return PickTint<A, D, BlendPath::kGeneral>(tinted);
  }
}

template <AlphaTestPath A>
SpriteSpanFn PickDepth(DepthTestPath d, BlendPath b, bool tinted) {
  switch (d) {
    case DepthTestPath::kOff:
      return PickBlend<A, DepthTestPath::kOff>(b, tinted);
    case DepthTestPath::kLessEqualWrite:
      return PickBlend<A, DepthTestPath::kLessEqualWrite>(b, tinted);
    default:
      return PickBlend<A, DepthTestPath::kGeneral>(b, tinted);
  }
}

}  // namespace

SpriteSpanFn SelectSpriteSpan(const SpriteSpanContext& c) {
  const DepthTestPath d = DepthTestPathOf(c.ops);
  const BlendPath b = BlendPathOf(c.ops);
  const bool tinted = c.tint != 0xFFFFFFFF;
  switch (AlphaTestPathOf(c.ops)) {
    case AlphaTestPath::kOff:
      return PickDepth<AlphaTestPath::kOff>(d, b, tinted);
    case AlphaTestPath::kGreater:
      return PickDepth<AlphaTestPath::kGreater>(d, b, tinted);
    default:
      return PickDepth<AlphaTestPath::kGeneral>(d, b, tinted);
  }
}

}  // namespace soft::pipeline
