// SPDX-License-Identifier: MIT
// The colour channels of the wide registers of quad_lanes.h as 16-bit lanes, and 16-bit depths
// one per pixel: what the sprite rows blend and depth-test with. A pixel's channels unpack to
// four 16-bit lanes of its own half of the register and pack back to the same place, at either
// width, so the lanes hold the same bits in the SSE2 and the AVX2 build.
#pragma once

#if defined(__SSE2__)

#include <cstdint>

#include "soft/pipeline/quad_isa.h"
#include "soft/pipeline/quad_lanes.h"

namespace soft::pipeline::quad {
inline namespace ZANTOLO_QUAD_ISA {

#if defined(__AVX2__)
#define ZANTOLO_WIDE(op) _mm256_##op
#else
#define ZANTOLO_WIDE(op) _mm_##op
#endif

inline Ints Int16sOf(int16_t x) {
  return ZANTOLO_WIDE(set1_epi16)(x);
}
// Unsigned 16-bit lanes: a + b up to 65535, the low 16 bits of a × b, a − b.
inline Ints AddSaturated16(Ints a, Ints b) {
  return ZANTOLO_WIDE(adds_epu16)(a, b);
}
inline Ints MultiplyLow16Bits(Ints a, Ints b) {
  return ZANTOLO_WIDE(mullo_epi16)(a, b);
}
inline Ints Sub16(Ints a, Ints b) {
  return ZANTOLO_WIDE(sub_epi16)(a, b);
}
template <int kBits>
Ints ShiftRight16(Ints a) {
  return ZANTOLO_WIDE(srli_epi16)(a, kBits);
}
// Lane 3 of every four 16-bit lanes (a pixel's alpha, once unpacked) in all four of them.
inline Ints SpreadFourthChannel(Ints a) {
  return ZANTOLO_WIDE(shufflehi_epi16)(ZANTOLO_WIDE(shufflelo_epi16)(a, 0xFF), 0xFF);
}
// The channels of the low and of the high pixels of each 128-bit half as 16-bit lanes, and the
// 16-bit lanes of two such registers back to bytes, clamped to 0…255.
inline Ints LowChannels(Ints a) {
  return ZANTOLO_WIDE(unpacklo_epi8)(a, IntsOf(0));
}
inline Ints HighChannels(Ints a) {
  return ZANTOLO_WIDE(unpackhi_epi8)(a, IntsOf(0));
}
inline Ints PackChannels(Ints low, Ints high) {
  return ZANTOLO_WIDE(packus_epi16)(low, high);
}

// The kWideLanes 16-bit depths from `from` on in the first lanes of a quad register, and back.
inline __m128i LoadDepths(const uint16_t* from) {
#if defined(__AVX2__)
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
#else
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
#endif
}
inline void StoreDepths(uint16_t* to, __m128i depths) {
#if defined(__AVX2__)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), depths);
#else
  _mm_storel_epi64(reinterpret_cast<__m128i*>(to), depths);
#endif
}
// A mask of kWideLanes 16-bit lanes (all ones or zero) as a mask of 32-bit lanes, and back.
inline Ints WidenMask16(__m128i mask) {
#if defined(__AVX2__)
  return _mm256_cvtepi16_epi32(mask);
#else
  return _mm_unpacklo_epi16(mask, mask);
#endif
}
inline __m128i NarrowMask16(Ints mask) {
  return _mm_packs_epi32(QuadOf(mask, 0), QuadOf(mask, kQuadsWide - 1));
}

// LoadDepths' register whose lane k is lane(k), and lane(k, value) for each of its kWideLanes
// depths, first to last: depths a pitch apart, one a lane.
template <class LaneFn>
inline __m128i DepthsFromLanes(LaneFn&& lane) {
  const auto at = [&](int k) { return static_cast<short>(lane(k)); };
#if defined(__AVX2__)
  return _mm_setr_epi16(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
#else
  return _mm_setr_epi16(at(0), at(1), at(2), at(3), 0, 0, 0, 0);
#endif
}
template <class LaneFn>
inline void ForEachDepth(__m128i depths, LaneFn&& lane) {
  for (int k = 0; k < kWideLanes; ++k) {
    lane(k, static_cast<uint16_t>(_mm_extract_epi16(depths, 0) & 0xFFFF));
    depths = _mm_srli_si128(depths, 2);
  }
}

#undef ZANTOLO_WIDE

}  // namespace ZANTOLO_QUAD_ISA
}  // namespace soft::pipeline::quad

#endif
