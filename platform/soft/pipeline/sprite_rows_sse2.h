// Four pixels at a time for the sprite rows that dominate a frame: opaque copies,
// SRCALPHA / INVSRCALPHA and INVSRCCOLOR / INVSRCALPHA blending, with or without the alpha test
// "greater than ref" and the depth test "less or equal" with writes. Bit for bit what the
// one-pixel chain gives: the same tests, and (x + 127) / 255 as (t + (t >> 8)) >> 8 with
// t = x + 128 in 16-bit lanes, saturating where x may exceed 65025 so that the result clamps
// at 255 as the add operation does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "soft/pipeline/sprite_row_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace soft::pipeline {

#if defined(__SSE2__)
constexpr bool kHaveFourPixelRows = true;

namespace four_pixel {

// (x + 127) / 255 rounded down, in 16-bit lanes: (t + (t >> 8)) >> 8 with t = x + 128 gives
// it for every x up to 65025, and at least 255 beyond (where the adds saturate), which the
// final pack clamps to 255 as the add operation does.
inline __m128i DivideRounded255(__m128i x) {
  const __m128i t = _mm_adds_epu16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_adds_epu16(t, _mm_srli_epi16(t, 8)), 8);
}

// The alpha of each of two pixels (16-bit lanes) in all four of its lanes.
inline __m128i SpreadAlpha(__m128i s16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)),
                             _MM_SHUFFLE(3, 3, 3, 3));
}

// s·fs + d·(255 − a) for two pixels, fs = a (SRCALPHA) or 255 − s (INVSRCCOLOR).
template <FourPixelBlend kBlend>
inline __m128i BlendHalf(__m128i s16, __m128i d16) {
  const __m128i full = _mm_set1_epi16(255);
  const __m128i a = SpreadAlpha(s16);
  const __m128i srcFactor = kBlend == FourPixelBlend::kSrcAlpha ? a : _mm_sub_epi16(full, s16);
  const __m128i x =
      _mm_adds_epu16(_mm_mullo_epi16(s16, srcFactor), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
  return DivideRounded255(x);
}

inline bool AllOpaque(__m128i s) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255))) == 0xFFFF;
}

// The blended value of four pixels (alpha byte set).
template <FourPixelBlend kBlend>
inline __m128i BlendFour(__m128i s, __m128i d) {
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Four opaque texels blend to themselves under SRCALPHA: skip the arithmetic.
  if (kBlend == FourPixelBlend::kOpaque || (kBlend == FourPixelBlend::kSrcAlpha && AllOpaque(s))) {
    return _mm_or_si128(s, opaque);
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
  const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
  const __m128i lo = BlendHalf<kBlend>(sLo, dLo);
  const __m128i hi = BlendHalf<kBlend>(sHi, dHi);
  return _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
}

// The lanes that pass the alpha test "greater than ref" (all of them without it).
template <bool kAlphaTest>
inline __m128i AlphaPass(__m128i s, __m128i ref) {
  if constexpr (kAlphaTest) return _mm_cmpgt_epi32(_mm_srli_epi32(s, 24), ref);
  return _mm_set1_epi32(-1);
}

// The lanes of pass whose z ≤ the stored depth (four 16-bit depths in the low half), and in
// depths what they leave there: z where they pass, the stored depth elsewhere.
inline __m128i DepthPass(__m128i pass, __m128i z16, __m128i& depths) {
  // z ≤ stored exactly when the saturating difference z − stored is 0.
  const __m128i nearer16 = _mm_cmpeq_epi16(_mm_subs_epu16(z16, depths), _mm_setzero_si128());
  pass = _mm_and_si128(pass, _mm_unpacklo_epi16(nearer16, nearer16));
  const __m128i pass16 = _mm_packs_epi32(pass, pass);
  depths = _mm_or_si128(_mm_and_si128(pass16, z16), _mm_andnot_si128(pass16, depths));
  return pass;
}

// The colours the four pixels end with: blended where they pass, as they were elsewhere.
template <FourPixelBlend kBlend>
inline __m128i Written(__m128i pass, __m128i s, __m128i d) {
  const __m128i value = BlendFour<kBlend>(s, d);
  return _mm_or_si128(_mm_and_si128(pass, value), _mm_andnot_si128(pass, d));
}

}  // namespace four_pixel

// Returns how many pixels it drew (a multiple of four); the caller finishes the rest.
template <bool kAlphaTest, bool kDepth, FourPixelBlend kBlend>
int FourPixelRow(const uint32_t* src, uint32_t alphaOr, uint32_t alphaRef, uint16_t z,
                 uint32_t* colour, uint16_t* depth, int count) {
  const __m128i orAlpha = _mm_set1_epi32(static_cast<int>(alphaOr));
  const __m128i ref = _mm_set1_epi32(static_cast<int>(alphaRef));
  const __m128i z16 = _mm_set1_epi16(static_cast<short>(z));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), orAlpha);
    __m128i pass = four_pixel::AlphaPass<kAlphaTest>(s, ref);
    // Four transparent texels: nothing changes.
    if (kAlphaTest && _mm_movemask_epi8(pass) == 0) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + i));
    if constexpr (kDepth) {
      __m128i depths = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(depth + i));
      pass = four_pixel::DepthPass(pass, z16, depths);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(depth + i), depths);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colour + i),
                     four_pixel::Written<kBlend>(pass, s, d));
  }
  return i;
}

// A column one pixel wide (a scroller draws its glyphs so), four rows at a time, each row's
// texel, colour and depth a pitch after the one before. Returns how many rows it drew (a
// multiple of four); the caller finishes the rest.
template <bool kAlphaTest, bool kDepth, FourPixelBlend kBlend>
int FourPixelColumn(const uint32_t* src, ptrdiff_t srcPitch, uint32_t alphaOr, uint32_t alphaRef,
                    uint16_t z, uint32_t* colour, ptrdiff_t colourPitch, uint16_t* depth,
                    ptrdiff_t depthPitch, int rows) {
  const __m128i orAlpha = _mm_set1_epi32(static_cast<int>(alphaOr));
  const __m128i ref = _mm_set1_epi32(static_cast<int>(alphaRef));
  const __m128i z16 = _mm_set1_epi16(static_cast<short>(z));
  const auto at = [](auto* first, ptrdiff_t pitch, int k) { return first + k * pitch; };
  int r = 0;
  for (; r + 4 <= rows; r += 4, src += 4 * srcPitch, colour += 4 * colourPitch,
                        depth += kDepth ? 4 * depthPitch : 0) {
    const __m128i s =
        _mm_or_si128(_mm_set_epi32(static_cast<int>(*at(src, srcPitch, 3)),
                                   static_cast<int>(*at(src, srcPitch, 2)),
                                   static_cast<int>(*at(src, srcPitch, 1)), static_cast<int>(*src)),
                     orAlpha);
    __m128i pass = four_pixel::AlphaPass<kAlphaTest>(s, ref);
    if (kAlphaTest && _mm_movemask_epi8(pass) == 0) continue;
    const __m128i d =
        _mm_set_epi32(static_cast<int>(*at(colour, colourPitch, 3)),
                      static_cast<int>(*at(colour, colourPitch, 2)),
                      static_cast<int>(*at(colour, colourPitch, 1)), static_cast<int>(*colour));
    if constexpr (kDepth) {
      __m128i depths =
          _mm_set_epi16(0, 0, 0, 0, static_cast<short>(*at(depth, depthPitch, 3)),
                        static_cast<short>(*at(depth, depthPitch, 2)),
                        static_cast<short>(*at(depth, depthPitch, 1)), static_cast<short>(*depth));
      pass = four_pixel::DepthPass(pass, z16, depths);
      for (int k = 0; k < 4; ++k) {
        *at(depth, depthPitch, k) = static_cast<uint16_t>(_mm_extract_epi16(depths, 0) & 0xFFFF);
        depths = _mm_srli_si128(depths, 2);
      }
    }
    __m128i out = four_pixel::Written<kBlend>(pass, s, d);
    for (int k = 0; k < 4; ++k) {
      *at(colour, colourPitch, k) = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
      out = _mm_srli_si128(out, 4);
    }
  }
  return r;
}
#else
constexpr bool kHaveFourPixelRows = false;

template <bool kAlphaTest, bool kDepth, FourPixelBlend kBlend>
int FourPixelRow(const uint32_t*, uint32_t, uint32_t, uint16_t, uint32_t*, uint16_t*, int) {
  return 0;
}

template <bool kAlphaTest, bool kDepth, FourPixelBlend kBlend>
int FourPixelColumn(const uint32_t*, ptrdiff_t, uint32_t, uint32_t, uint16_t, uint32_t*, ptrdiff_t,
                    uint16_t*, ptrdiff_t, int) {
  return 0;
}
#endif

}  // namespace soft::pipeline
