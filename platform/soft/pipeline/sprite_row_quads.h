// SPDX-License-Identifier: MIT
// A register of pixels at a time (four in SSE2, eight in AVX2: quad_lanes.h) for the sprite rows
// that dominate a frame: opaque copies, SRCALPHA / INVSRCALPHA and INVSRCCOLOR / INVSRCALPHA
// blending, with or without the alpha test "greater than ref" and the depth test "less or
// equal" with writes. Bit for bit what the one-pixel chain gives: the same tests, and
// (x + 127) / 255 as (t + (t >> 8)) >> 8 with t = x + 128 in 16-bit lanes, saturating where x
// may exceed 65025 so that the result clamps at 255 as the add operation does.
#pragma once

#if defined(__SSE2__)

#include <cstddef>
#include <cstdint>

#include "soft/pipeline/quad_channels.h"
#include "soft/pipeline/quad_isa.h"
#include "soft/pipeline/quad_lanes.h"
#include "soft/pipeline/pixel_classes.h"

namespace soft::pipeline::quad {
inline namespace ZANTOLO_QUAD_ISA {

// (x + 127) / 255 rounded down, in 16-bit lanes: (t + (t >> 8)) >> 8 with t = x + 128 gives
// it for every x up to 65025, and at least 255 beyond (where the adds saturate), which the
// final pack clamps to 255 as the add operation does.
inline Ints DivideRounded255(Ints x) {
  const Ints t = AddSaturated16(x, Int16sOf(128));
  return ShiftRight16<8>(AddSaturated16(t, ShiftRight16<8>(t)));
}

// s·fs + d·(255 − a) for the pixels unpacked to 16-bit lanes, fs = a (SRCALPHA) or 255 − s
// (INVSRCCOLOR).
template <BlendPath kBlend>
inline Ints BlendChannels(Ints s16, Ints d16) {
  const Ints full = Int16sOf(255);
  const Ints a = SpreadFourthChannel(s16);
  const Ints srcFactor = kBlend == BlendPath::kSourceAlpha ? a : Sub16(full, s16);
  return DivideRounded255(
      AddSaturated16(MultiplyLow16Bits(s16, srcFactor), MultiplyLow16Bits(d16, Sub16(full, a))));
}

inline Ints AlphasOf(Ints s) {
  return ShiftRight<24>(s);
}

inline bool AllOpaque(Ints s) {
  return WideLaneBits(Equal(AlphasOf(s), IntsOf(255))) == (1 << kWideLanes) - 1;
}

// The blended value of the pixels (alpha byte set).
template <BlendPath kBlend>
inline Ints Blended(Ints s, Ints d) {
  static_assert(kBlend != BlendPath::kGeneral, "the general blend is the one-pixel chain's");
  const Ints opaque = IntsOf(static_cast<int32_t>(0xFF000000u));
  // Opaque texels blend to themselves under SRCALPHA: skip the arithmetic.
  if (kBlend == BlendPath::kReplace || (kBlend == BlendPath::kSourceAlpha && AllOpaque(s))) {
    return Or(s, opaque);
  }
  const Ints low = BlendChannels<kBlend>(LowChannels(s), LowChannels(d));
  const Ints high = BlendChannels<kBlend>(HighChannels(s), HighChannels(d));
  return Or(PackChannels(low, high), opaque);
}

// The lanes that pass the alpha test "greater than ref" (all of them without it).
template <bool kAlphaTest>
inline Ints AlphaPass(Ints s, Ints ref) {
  if constexpr (kAlphaTest) return Greater(AlphasOf(s), ref);
  return IntsOf(-1);
}

// The lanes of pass whose z ≤ the stored depth (LoadDepths' 16-bit lanes), and in depths what
// they leave there: z where they pass, the stored depth elsewhere.
inline Ints DepthPass(Ints pass, __m128i z16, __m128i& depths) {
  // z ≤ stored exactly when the saturating difference z − stored is 0.
  const __m128i nearer16 = _mm_cmpeq_epi16(_mm_subs_epu16(z16, depths), _mm_setzero_si128());
  pass = And(pass, WidenMask16(nearer16));
  const __m128i pass16 = NarrowMask16(pass);
  depths = _mm_or_si128(_mm_and_si128(pass16, z16), _mm_andnot_si128(pass16, depths));
  return pass;
}

// The colours the pixels end with: blended where they pass, as they were elsewhere.
template <BlendPath kBlend>
inline Ints Written(Ints pass, Ints s, Ints d) {
  return Pick(pass, Blended<kBlend>(s, d), d);
}

// A row's constants, in registers.
struct RowRegisters {
  Ints orAlpha, ref;
  __m128i z16;
  RowRegisters(uint32_t alphaOr, uint32_t alphaRef, uint16_t z)
      : orAlpha(IntsOf(static_cast<int32_t>(alphaOr))),
        ref(IntsOf(static_cast<int32_t>(alphaRef))),
        z16(_mm_set1_epi16(static_cast<short>(z))) {}
};

template <bool kAlphaTest, bool kDepth, BlendPath kBlend>
inline int RowInRegisters(const RowRegisters& k, const uint32_t* src, uint32_t* colour,
                          uint16_t* depth, int count) {
  int i = 0;
  for (; i + kWideLanes <= count; i += kWideLanes) {
    const Ints s = Or(LoadIntsUnaligned(src + i), k.orAlpha);
    Ints pass = AlphaPass<kAlphaTest>(s, k.ref);
    // Transparent texels only: nothing changes.
    if (kAlphaTest && WideLaneBits(pass) == 0) continue;
    const Ints d = LoadIntsUnaligned(colour + i);
    if constexpr (kDepth) {
      __m128i depths = LoadDepths(depth + i);
      pass = DepthPass(pass, k.z16, depths);
      StoreDepths(depth + i, depths);
    }
    StoreUnaligned(colour + i, Written<kBlend>(pass, s, d));
  }
  return i;
}

// count texels left to right onto as many pixels (depth may be null without the depth test),
// all with the same depth z and the texels' alpha or'ed with alphaOr. Returns how many pixels
// it drew (a multiple of kWideLanes); the caller finishes the rest.
template <bool kAlphaTest, bool kDepth, BlendPath kBlend>
int SpriteRow(const uint32_t* src, uint32_t alphaOr, uint32_t alphaRef, uint16_t z,
              uint32_t* colour, uint16_t* depth, int count) {
  return RowInRegisters<kAlphaTest, kDepth, kBlend>(RowRegisters(alphaOr, alphaRef, z), src, colour,
                                                    depth, count);
}

// A column one pixel wide (a scroller draws its glyphs so), kWideLanes rows at a time, each
// row's texel, colour and depth a pitch after the one before. Returns how many rows it drew (a
// multiple of kWideLanes); the caller finishes the rest.
template <bool kAlphaTest, bool kDepth, BlendPath kBlend>
int SpriteColumn(const uint32_t* src, ptrdiff_t srcPitch, uint32_t alphaOr, uint32_t alphaRef,
                 uint16_t z, uint32_t* colour, ptrdiff_t colourPitch, uint16_t* depth,
                 ptrdiff_t depthPitch, int rows) {
  const RowRegisters k(alphaOr, alphaRef, z);
  const auto at = [](auto* first, ptrdiff_t pitch, int lane) { return first + lane * pitch; };
  int r = 0;
  for (; r + kWideLanes <= rows; r += kWideLanes, src += kWideLanes * srcPitch,
                                 colour += kWideLanes * colourPitch,
                                 depth += kDepth ? kWideLanes * depthPitch : 0) {
    const Ints s = Or(IntsFromLanes([&](int lane) { return *at(src, srcPitch, lane); }), k.orAlpha);
    Ints pass = AlphaPass<kAlphaTest>(s, k.ref);
    if (kAlphaTest && WideLaneBits(pass) == 0) continue;
    const Ints d = IntsFromLanes([&](int lane) { return *at(colour, colourPitch, lane); });
    if constexpr (kDepth) {
      __m128i depths = DepthsFromLanes([&](int lane) { return *at(depth, depthPitch, lane); });
      pass = DepthPass(pass, k.z16, depths);
      ForEachDepth(depths, [&](int lane, uint16_t value) { *at(depth, depthPitch, lane) = value; });
    }
    ForEachLane(Written<kBlend>(pass, s, d),
                [&](int lane, uint32_t value) { *at(colour, colourPitch, lane) = value; });
  }
  return r;
}

}  // namespace ZANTOLO_QUAD_ISA
}  // namespace soft::pipeline::quad

#endif
