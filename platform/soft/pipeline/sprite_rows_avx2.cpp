// Built with AVX2 enabled (CMakeLists.txt), so it includes nothing whose inline functions other
// files share (row_prefetch.h's is static): a copy compiled for AVX2 could otherwise be the one
// the linker keeps for all.
#include "soft/pipeline/sprite_rows_avx2.h"

#include "soft/pipeline/row_prefetch.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>

namespace soft::pipeline {
namespace {

// (x + 127) / 255 rounded down, in 16-bit lanes, as the four-pixel rows compute it.
__m256i DivideRounded255(__m256i x) {
  const __m256i t = _mm256_adds_epu16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_adds_epu16(t, _mm256_srli_epi16(t, 8)), 8);
}

// The alpha of each pixel (16-bit lanes) in all four of its lanes.
__m256i SpreadAlpha(__m256i s16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
}

// s·fs + d·(255 − a) for four pixels, fs = a (SRCALPHA) or 255 − s (INVSRCCOLOR).
template <FourPixelBlend kBlend>
__m256i BlendHalf(__m256i s16, __m256i d16) {
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i a = SpreadAlpha(s16);
  const __m256i srcFactor = kBlend == FourPixelBlend::kSrcAlpha ? a : _mm256_sub_epi16(full, s16);
  const __m256i x = _mm256_adds_epu16(_mm256_mullo_epi16(s16, srcFactor),
                                      _mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a)));
  return DivideRounded255(x);
}

bool AllOpaque(__m256i s) {
  const __m256i alpha = _mm256_srli_epi32(s, 24);
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))) == -1;
}

// The blended value of eight pixels (alpha byte set). Unpacking and packing both work within
// each 128-bit half, so every pixel comes back to its own place.
template <FourPixelBlend kBlend>
__m256i BlendEight(__m256i s, __m256i d) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  if (kBlend == FourPixelBlend::kOpaque || (kBlend == FourPixelBlend::kSrcAlpha && AllOpaque(s))) {
    return _mm256_or_si256(s, opaque);
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo =
      BlendHalf<kBlend>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
  const __m256i hi =
      BlendHalf<kBlend>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
  return _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque);
}

template <bool kAlphaTest, bool kDepth, FourPixelBlend kBlend>
void EightPixelRow(const uint32_t* src, __m256i orAlpha, __m256i ref, __m128i z16, uint32_t* colour,
                   uint16_t* depth, int count) {
  for (int i = 0; i + 8 <= count; i += 8) {
    const __m256i s =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), orAlpha);
    __m256i pass = _mm256_set1_epi32(-1);
    if constexpr (kAlphaTest) {
      pass = _mm256_cmpgt_epi32(_mm256_srli_epi32(s, 24), ref);
      if (_mm256_movemask_epi8(pass) == 0) continue;  // eight transparent texels: nothing changes
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colour + i));
    if constexpr (kDepth) {
      const __m128i depthRow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth + i));
      // z ≤ stored exactly when the saturating difference z − stored is 0.
      const __m128i nearer16 = _mm_cmpeq_epi16(_mm_subs_epu16(z16, depthRow), _mm_setzero_si128());
      pass = _mm256_and_si256(pass, _mm256_cvtepi16_epi32(nearer16));
      const __m128i pass16 =
          _mm_packs_epi32(_mm256_castsi256_si128(pass), _mm256_extracti128_si256(pass, 1));
      const __m128i written =
          _mm_or_si128(_mm_and_si128(pass16, z16), _mm_andnot_si128(pass16, depthRow));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(depth + i), written);
    }
    const __m256i value = BlendEight<kBlend>(s, d);
    const __m256i out =
        _mm256_or_si256(_mm256_and_si256(pass, value), _mm256_andnot_si256(pass, d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(colour + i), out);
  }
}

}  // namespace

bool EightPixelRowsAvailable() {
  // Also asked from static initialisers, before the run-time's own CPU probe may have run.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

template <bool kAlphaTest, bool kDepth, FourPixelBlend kBlend>
int EightPixelRows(const EightPixelBlock& b) {
  const int count = b.count / 8 * 8;
  if (count <= 0) return 0;
  const __m256i orAlpha = _mm256_set1_epi32(static_cast<int>(b.alphaOr));
  const __m256i ref = _mm256_set1_epi32(static_cast<int>(b.alphaRef));
  const __m128i z16 = _mm_set1_epi16(static_cast<short>(b.z));
  const ptrdiff_t colourBytes = b.count * ptrdiff_t{sizeof(uint32_t)};
  const uint32_t* src = b.src;
  uint32_t* colour = b.colour;
  uint16_t* depth = b.depth;
  for (int row = 0; row < b.rows; ++row) {
    if (row + kRowsAhead < b.rows) {
      PrefetchRow(src + kRowsAhead * b.srcPitch, colourBytes, false);
      PrefetchRow(colour + kRowsAhead * b.colourPitch, colourBytes, true);
      if constexpr (kDepth) {
        PrefetchRow(depth + kRowsAhead * b.depthPitch, b.count * ptrdiff_t{sizeof(uint16_t)}, true);
      }
    }
    EightPixelRow<kAlphaTest, kDepth, kBlend>(src, orAlpha, ref, z16, colour, depth, count);
    src += b.srcPitch;
    colour += b.colourPitch;
    if constexpr (kDepth) depth += b.depthPitch;
  }
  return count;
}

}  // namespace soft::pipeline

#else

namespace soft::pipeline {

bool EightPixelRowsAvailable() {
  return false;
}

template <bool kAlphaTest, bool kDepth, FourPixelBlend kBlend>
int EightPixelRows(const EightPixelBlock&) {
  return 0;
}

}  // namespace soft::pipeline

#endif

namespace soft::pipeline {

#define ZANTOLO_EIGHT_PIXEL_ROW(alphaTest, depth, blend) \
  template int EightPixelRows<alphaTest, depth, FourPixelBlend::blend>(const EightPixelBlock&);
#define ZANTOLO_EIGHT_PIXEL_ROWS(alphaTest, depth)     \
  ZANTOLO_EIGHT_PIXEL_ROW(alphaTest, depth, kOpaque)   \
  ZANTOLO_EIGHT_PIXEL_ROW(alphaTest, depth, kSrcAlpha) \
  ZANTOLO_EIGHT_PIXEL_ROW(alphaTest, depth, kInvSrcColor)
ZANTOLO_EIGHT_PIXEL_ROWS(false, false)
ZANTOLO_EIGHT_PIXEL_ROWS(false, true)
ZANTOLO_EIGHT_PIXEL_ROWS(true, false)
ZANTOLO_EIGHT_PIXEL_ROWS(true, true)
#undef ZANTOLO_EIGHT_PIXEL_ROWS
#undef ZANTOLO_EIGHT_PIXEL_ROW

}  // namespace soft::pipeline
