// SPDX-License-Identifier: MIT
// The pixel operations of four pixels at once, one a lane: the depth each quantizes to, the
// depth test of all four before any colour is made, and the writes of the lanes that pass.
// Lane by lane they are QuantizeDepth, MaskedCompare and WriteColour; the pixels of one quad
// are always distinct, so the order they are written in cannot matter.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <bit>
#include <cstdint>

#include "soft/pipeline/span_shading.h"
#include "soft/pipeline/quad_isa.h"
#include "soft/pipeline/quad_lanes.h"
#include "soft/pipeline/texel_quad.h"

namespace soft::pipeline::quad {
inline namespace ZANTOLO_QUAD_ISA {

// Which lanes of `bits`, lowest first: for (int b = bits; b; b = NextLane(b)) … FirstLane(b).
inline int FirstLane(int bits) {
  return std::countr_zero(static_cast<unsigned>(bits));
}
inline int NextLane(int bits) {
  return bits & (bits - 1);
}

// The first `count` lanes (count ≤ kWideLanes).
inline int LeadingLanes(int count) {
  return (1 << count) - 1;
}

// QuantizeDepth lane by lane: the clamp leaves z inside (0, 1) as it is and takes NaN to 0.
inline __m128i QuantizeDepths(__m128 z) {
  const __m128 clamped = _mm_min_ps(_mm_max_ps(z, _mm_setzero_ps()), _mm_set1_ps(1.0f));
  return _mm_cvttps_epi32(_mm_add_ps(
      _mm_mul_ps(clamped, _mm_set1_ps(static_cast<float>(kMaxDepth))), _mm_set1_ps(0.5f)));
}

// MaskedCompare of four depths against the stored ones.
class DepthQuad {
 public:
  explicit DepthQuad(uint32_t passMask)
      : less_(Order(passMask, 0)), equal_(Order(passMask, 1)), greater_(Order(passMask, 2)) {}

  // The lanes of `lanes` where z passes against stored (both 0…65535 in 32-bit lanes).
  int Pass(__m128i z, __m128i stored, int lanes) const {
    const __m128i pass =
        _mm_or_si128(_mm_and_si128(_mm_cmplt_epi32(z, stored), less_),
                     _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi32(z, stored), equal_),
                                  _mm_and_si128(_mm_cmpgt_epi32(z, stored), greater_)));
    return LaneBits(pass) & lanes;
  }

 private:
  static __m128i Order(uint32_t passMask, int order) {
    return _mm_set1_epi32(((passMask >> order) & 1u) != 0 ? -1 : 0);
  }

  __m128i less_, equal_, greater_;
};

inline uint32_t Lane(__m128i v, int lane) {
  alignas(16) uint32_t values[kLanes];
  _mm_store_si128(reinterpret_cast<__m128i*>(values), v);
  return values[lane];
}

// The stored depths of `count` consecutive pixels, zero-extended; the lanes past count read 0.
inline __m128i LoadDepthRun(const uint16_t* depth, int count) {
  if (count == kLanes) {
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(depth)),
                              _mm_setzero_si128());
  }
  alignas(16) int32_t values[kLanes] = {};
  for (int i = 0; i < count; ++i) values[i] = depth[i];
  return _mm_load_si128(reinterpret_cast<const __m128i*>(values));
}

// z (0…65535 per lane) into the lanes' pixels of a run.
inline void WriteDepthRun(__m128i z, int lanes, uint16_t* depth) {
  if (lanes == kAllLanes) {
    // Biased into the signed range so that the saturating pack keeps every value.
    const __m128i bias = _mm_set1_epi32(0x8000);
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(z, bias), _mm_sub_epi32(z, bias));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(depth),
                     _mm_xor_si128(packed, _mm_set1_epi16(static_cast<int16_t>(0x8000))));
    return;
  }
  alignas(16) uint32_t values[kLanes];
  _mm_store_si128(reinterpret_cast<__m128i*>(values), z);
  for (int b = lanes; b != 0; b = NextLane(b)) {
    depth[FirstLane(b)] = static_cast<uint16_t>(values[FirstLane(b)]);
  }
}

// Whether the colours a write reads need their alpha byte.
template <DepthOrder D, BlendPath W>
constexpr bool kWritesReadAlpha = D == DepthOrder::kAfterAlphaTest || W != BlendPath::kReplace;

// The source colours src (ARGB) through WriteColour into the lanes' pixels of a run.
template <BlendPath W>
inline void WriteColourRun(const PixelOps& ops, __m128i src, int lanes, uint32_t* colour) {
  if constexpr (W == BlendPath::kReplace) {
    if (lanes == kAllLanes) {
      const __m128i rgb = _mm_and_si128(src, _mm_set1_epi32(0x00FFFFFF));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(colour),
                       _mm_or_si128(rgb, _mm_set1_epi32(static_cast<int>(kOpaqueAlpha))));
      return;
    }
  }
  alignas(16) uint32_t values[kLanes];
  _mm_store_si128(reinterpret_cast<__m128i*>(values), src);
  for (int b = lanes; b != 0; b = NextLane(b)) {
    WriteColour<W>(ops, values[FirstLane(b)], colour + FirstLane(b));
  }
}

}  // namespace ZANTOLO_QUAD_ISA
}  // namespace soft::pipeline::quad

#endif
