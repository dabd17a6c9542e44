// SPDX-License-Identifier: MIT
// The bilinear filter on four texels, all channels at once: each channel
// (c00·w00 + c10·w10 + c01·w01 + c11·w11 + 2^15) >> 16 with the weights of 8-bit fractions, as
// the sampler's two-channels-a-word version computes it. A weight exceeds 16 bits only when both
// fractions are 0, which the caller answers with c00 alone.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace soft::pipeline {

constexpr uint32_t kBilinearOne = 256;

#if defined(__SSE2__)

// The four channels of two texels as 32-bit products with their weights (each below 2^24).
inline void WeighPair(__m128i pair, uint32_t wa, uint32_t wb, __m128i& a, __m128i& b) {
  const __m128i channels = _mm_unpacklo_epi8(pair, _mm_setzero_si128());
  const __m128i weights =
      _mm_set_epi16(static_cast<int16_t>(wb), static_cast<int16_t>(wb), static_cast<int16_t>(wb),
                    static_cast<int16_t>(wb), static_cast<int16_t>(wa), static_cast<int16_t>(wa),
                    static_cast<int16_t>(wa), static_cast<int16_t>(wa));
  const __m128i low = _mm_mullo_epi16(channels, weights);
  const __m128i high = _mm_mulhi_epu16(channels, weights);
  a = _mm_unpacklo_epi16(low, high);
  b = _mm_unpackhi_epi16(low, high);
}

// fx, fy in 0…255, not both 0.
inline uint32_t Bilerp4(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t fx,
                        uint32_t fy) {
  const uint32_t gx = kBilinearOne - fx, gy = kBilinearOne - fy;
  __m128i p00, p10, p01, p11;
  WeighPair(_mm_set_epi32(0, 0, static_cast<int>(c10), static_cast<int>(c00)), gx * gy, fx * gy,
            p00, p10);
  WeighPair(_mm_set_epi32(0, 0, static_cast<int>(c11), static_cast<int>(c01)), gx * fy, fx * fy,
            p01, p11);
  const __m128i sum = _mm_add_epi32(_mm_add_epi32(p00, p10), _mm_add_epi32(p01, p11));
  const __m128i rounded = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(1 << 15)), 16);
  const __m128i words = _mm_packs_epi32(rounded, rounded);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

#else

inline uint32_t Bilerp4(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t fx,
                        uint32_t fy) {
  const uint32_t gx = kBilinearOne - fx, gy = kBilinearOne - fy;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sum = ((c00 >> shift) & 0xFF) * gx * gy + ((c10 >> shift) & 0xFF) * fx * gy +
                         ((c01 >> shift) & 0xFF) * gx * fy + ((c11 >> shift) & 0xFF) * fx * fy;
    out |= ((sum + (1u << 15)) >> 16) << shift;
  }
  return out;
}

#endif

}  // namespace soft::pipeline
