#include "soft/pipeline/sprite_spans.h"

#include "soft/pipeline/instruction_set.h"
#include "soft/pipeline/quads_avx2.h"
#include "soft/pipeline/row_prefetch.h"
#include "soft/pipeline/sprite_modes.h"
#include "soft/pipeline/sprite_row_quads.h"

namespace soft::pipeline {
namespace {

#if defined(__SSE2__)
constexpr bool kHaveRowQuads = true;
#else
constexpr bool kHaveRowQuads = false;
#endif

template <BlendMode B>
inline uint32_t BlendPixel(const PixelOps& ops, uint32_t s, uint32_t d) {
  if constexpr (B == BlendMode::kOpaque) {
    return s;
  } else if constexpr (B == BlendMode::kSrcAlphaInvSrcAlpha) {
    // The blend's exact results at the two ends, without the arithmetic.
    const uint32_t a = AlphaOf(s);
    if (a == 255) return s | kOpaqueAlpha;
    if (a == 0) return d | kOpaqueAlpha;
    return BlendSrcAlpha(s, d);
  } else if constexpr (B == BlendMode::kInvSrcColorInvSrcAlpha) {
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
template <AlphaMode A, DepthMode D, BlendMode B, bool Tinted>
inline void PixelStep(const RowState& r, uint32_t texel, uint32_t* colour, uint16_t* depth) {
  uint32_t s = texel | r.alphaOr;
  if constexpr (Tinted) s = ModulateArgb(s, r.tint);
  if constexpr (A != AlphaMode::kGeneric && D != DepthMode::kGeneric && B != BlendMode::kGeneric) {
    // Without branches: sprite texels pass and fail the tests in no predictable order.
    bool pass = true;
    if constexpr (A == AlphaMode::kGreater) pass = AlphaOf(s) > r.alphaRef;
    if constexpr (D == DepthMode::kLessEqualWrite) {
      const uint16_t stored = *depth;
      pass = pass && r.z <= stored;
      *depth = pass ? r.z : stored;
    }
    const uint32_t d = *colour;
    uint32_t value;
    if constexpr (B == BlendMode::kSrcAlphaInvSrcAlpha) {
      value = BlendSrcAlpha(s, d);
    } else {
      value = BlendPixel<B>(r.ops, s, d);
    }
    *colour = pass ? ApplyWriteMask(r.writeMask, value, d) : d;
    return;
  }
  if constexpr (A == AlphaMode::kGreater) {
    if (AlphaOf(s) <= r.alphaRef) return;
  } else if constexpr (A == AlphaMode::kGeneric) {
    if (!Compare(r.ops.alphaFunc, AlphaOf(s), r.alphaRef)) return;
  }
  if constexpr (D == DepthMode::kLessEqualWrite) {
    if (r.z > *depth) return;
    *depth = r.z;
  } else if constexpr (D == DepthMode::kGeneric) {
    if (!Compare(r.ops.depthFunc, r.z, *depth)) return;
    if (r.ops.depthWrite) *depth = r.z;
  }
  const uint32_t d = *colour;
  *colour = ApplyWriteMask(r.writeMask, BlendPixel<B>(r.ops, s, d), d);
}

// Rows the quad loops can take: untinted, left to right, all colour channels written, the
// alpha test off or "greater than", depth off or "less or equal" with writes, and any blend
// but the general one.
template <AlphaMode A, DepthMode D, BlendMode B, bool Tinted>
constexpr bool kQuadMode = kHaveRowQuads && !Tinted && A != AlphaMode::kGeneric &&
                           D != DepthMode::kGeneric && B != BlendMode::kGeneric;

template <AlphaMode A, DepthMode D, BlendMode B, bool Tinted>
inline void Row(const RowState& r, const uint32_t* src, ptrdiff_t step, uint32_t* colour,
                uint16_t* depth, int count) {
  constexpr bool kDepth = D != DepthMode::kOff;
  int i = 0;
#if defined(__SSE2__)
  if constexpr (kQuadMode<A, D, B, Tinted>) {
    if (count >= quad::kWideLanes && step == 1 && r.writeMask == 0x00FFFFFF) {
      i = quad::SpriteRow<A == AlphaMode::kGreater, kDepth, B>(src, r.alphaOr, r.alphaRef, r.z,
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
template <AlphaMode A, DepthMode D, BlendMode B, bool Tinted>
int WideColumns(const RowState& r, const SpriteBlock& b) {
  if constexpr (kQuadMode<A, D, B, Tinted>) {
    if (b.count >= kAvx2RowPixels && b.step == 1 && r.writeMask == 0x00FFFFFF && QuadsInAvx2()) {
      return DrawSpriteRowsInAvx2(
          A, D, B,
          SpriteRowBlock{b.src, b.srcRowStep, b.colour, b.colourPitch, b.depth, b.depthPitch,
                         b.count, b.rows, r.alphaOr, r.alphaRef, r.z});
    }
  }
  return 0;
}

template <AlphaMode A, DepthMode D, BlendMode B, bool Tinted>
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
      if (r.writeMask == 0x00FFFFFF) {
        constexpr bool kDepth = D != DepthMode::kOff;
        row = quad::SpriteColumn<A == AlphaMode::kGreater, kDepth, B>(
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
      if constexpr (D != DepthMode::kOff) depth += b.depthPitch;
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
  if constexpr (D != DepthMode::kOff) depth += done;
  const bool prefetch = done == 0;
  // A mirrored row reads its texels leftwards from src.
  const ptrdiff_t srcLead = b.step < 0 ? 1 - count : 0;
  const ptrdiff_t colourBytes = count * ptrdiff_t{sizeof(uint32_t)};
  for (int row = 0; row < b.rows; ++row) {
    if (prefetch && row + kRowsAhead < b.rows) {
      PrefetchRow(src + kRowsAhead * b.srcRowStep + srcLead, colourBytes, false);
      PrefetchRow(colour + kRowsAhead * b.colourPitch, colourBytes, true);
      if constexpr (D != DepthMode::kOff) {
        PrefetchRow(depth + kRowsAhead * b.depthPitch, count * ptrdiff_t{sizeof(uint16_t)}, true);
      }
    }
    Row<A, D, B, Tinted>(r, src, b.step, colour, depth, count);
    src += b.srcRowStep;
    colour += b.colourPitch;
    if constexpr (D != DepthMode::kOff) depth += b.depthPitch;
  }
}

AlphaMode AlphaModeOf(const PixelOps& ops) {
  if (!ops.alphaTest || ops.alphaFunc == D3DCMP_ALWAYS) return AlphaMode::kOff;
  return ops.alphaFunc == D3DCMP_GREATER ? AlphaMode::kGreater : AlphaMode::kGeneric;
}

DepthMode DepthModeOf(const PixelOps& ops) {
  if (!ops.depthTest) return DepthMode::kOff;
  if (ops.depthFunc == D3DCMP_LESSEQUAL && ops.depthWrite) return DepthMode::kLessEqualWrite;
  return DepthMode::kGeneric;
}

BlendMode BlendModeOf(const PixelOps& ops) {
  // ONE / ZERO with the add is (s·255 + 127) / 255 = s: the same as no blending.
  if (!ops.blend || (ops.blendOp == D3DBLENDOP_ADD && ops.srcBlend == D3DBLEND_ONE &&
                     ops.destBlend == D3DBLEND_ZERO)) {
    return BlendMode::kOpaque;
  }
  if (ops.blendOp == D3DBLENDOP_ADD && ops.srcBlend == D3DBLEND_SRCALPHA &&
      ops.destBlend == D3DBLEND_INVSRCALPHA) {
    return BlendMode::kSrcAlphaInvSrcAlpha;
  }
  if (ops.blendOp == D3DBLENDOP_ADD && ops.srcBlend == D3DBLEND_INVSRCCOLOR &&
      ops.destBlend == D3DBLEND_INVSRCALPHA) {
    return BlendMode::kInvSrcColorInvSrcAlpha;
  }
  return BlendMode::kGeneric;
}

template <AlphaMode A, DepthMode D, BlendMode B>
SpriteSpanFn PickTint(bool tinted) {
  return tinted ? &Span<A, D, B, true> : &Span<A, D, B, false>;
}

template <AlphaMode A, DepthMode D>
SpriteSpanFn PickBlend(BlendMode b, bool tinted) {
  switch (b) {
    case BlendMode::kOpaque:
      return PickTint<A, D, BlendMode::kOpaque>(tinted);
    case BlendMode::kSrcAlphaInvSrcAlpha:
      return PickTint<A, D, BlendMode::kSrcAlphaInvSrcAlpha>(tinted);
    case BlendMode::kInvSrcColorInvSrcAlpha:
      return PickTint<A, D, BlendMode::kInvSrcColorInvSrcAlpha>(tinted);
    default:
      return PickTint<A, D, BlendMode::kGeneric>(tinted);
  }
}

template <AlphaMode A>
SpriteSpanFn PickDepth(DepthMode d, BlendMode b, bool tinted) {
  switch (d) {
    case DepthMode::kOff:
      return PickBlend<A, DepthMode::kOff>(b, tinted);
    case DepthMode::kLessEqualWrite:
      return PickBlend<A, DepthMode::kLessEqualWrite>(b, tinted);
    default:
      return PickBlend<A, DepthMode::kGeneric>(b, tinted);
  }
}

}  // namespace

SpriteSpanFn SelectSpriteSpan(const SpriteSpanContext& c) {
  const DepthMode d = DepthModeOf(c.ops);
  const BlendMode b = BlendModeOf(c.ops);
  const bool tinted = c.tint != 0xFFFFFFFF;
  switch (AlphaModeOf(c.ops)) {
    case AlphaMode::kOff:
      return PickDepth<AlphaMode::kOff>(d, b, tinted);
    case AlphaMode::kGreater:
      return PickDepth<AlphaMode::kGreater>(d, b, tinted);
    default:
      return PickDepth<AlphaMode::kGeneric>(d, b, tinted);
  }
}

}  // namespace soft::pipeline
