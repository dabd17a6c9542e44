// SPDX-License-Identifier: MIT
// Stage 0's texel × the diffuse colour (plus the specular one), packed: the four channels in
// one register, each lane running the float operations ModulateByTexture and PackColour run on
// it, in the same order, so the bytes are the same. Lanes hold blue, green, red, alpha, the
// order of the bytes of an ARGB word.
#pragma once

#include <cstdint>

#include "soft/pipeline/colour.h"
#include "soft/pipeline/texture_stages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace soft::pipeline {

#if defined(__SSE2__)

namespace modulate {

// x clamped to 0…1, NaN to 0 (maxps gives its second operand for NaN), as Saturate does.
inline __m128 Saturate4(__m128 x) {
  return _mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(1.0f));
}

}  // namespace modulate

constexpr bool kModulateInRegisters = true;

// Lanes blue, green, red, alpha of four floats given red, green, blue, alpha.
inline __m128 BgraOf(const float* rgba) {
  return _mm_set_ps(rgba[3], rgba[0], rgba[1], rgba[2]);
}

// tint: the diffuse colour, blue, green, red (its alpha lane is not read); specular likewise,
// read only when addSpecular.
inline uint32_t ModulateVectors(__m128 tint, bool addSpecular, __m128 specular, uint32_t texel) {
  using namespace modulate;
  const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
  const __m128i bytes =
      _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texel)), _mm_setzero_si128());
  const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(bytes, _mm_setzero_si128())),
                              _mm_set1_ps(1.0f / 255.0f));
  // Alpha is the texel's own: its lane is multiplied by exactly 1.
  tint = _mm_or_ps(_mm_and_ps(alphaLane, _mm_set1_ps(1.0f)), _mm_andnot_ps(alphaLane, tint));
  __m128 c = Saturate4(_mm_mul_ps(t, tint));
  if (addSpecular) {
    const __m128 added = Saturate4(_mm_add_ps(c, specular));
    // Alpha keeps its value exactly (c + s would change it).
    c = _mm_or_ps(_mm_and_ps(alphaLane, c), _mm_andnot_ps(alphaLane, added));
  }
  const __m128 scaled =
      _mm_add_ps(_mm_mul_ps(Saturate4(c), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
  const __m128i words = _mm_cvttps_epi32(scaled);
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(words, words), words);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
}

// diffuse, specular: red, green, blue, alpha; specular read only when the stages add it.
inline uint32_t ModulatePacked(const StagesSetup& stages, const float* diffuse,
                               const float* specular, uint32_t texel) {
  return ModulateVectors(BgraOf(diffuse), stages.specularAdd,
                         stages.specularAdd ? BgraOf(specular) : _mm_setzero_ps(), texel);
}

#else

constexpr bool kModulateInRegisters = false;

inline uint32_t ModulatePacked(const StagesSetup& stages, const float* diffuse,
                               const float* specular, uint32_t texel) {
  const Colour4 d{diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
  const Colour4 s =
      stages.specularAdd ? Colour4{specular[0], specular[1], specular[2], specular[3]} : Colour4{};
  return PackColour(ModulateByTexture(stages, d, s, UnpackColour(texel)));
}

#endif

}  // namespace soft::pipeline
