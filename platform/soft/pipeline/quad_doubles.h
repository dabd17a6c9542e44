// SPDX-License-Identifier: MIT
// Four doubles, one per pixel of a quad: one register where the file is built for AVX2, two
// SSE2 registers otherwise. Either way every lane runs the same IEEE operations in the same
// order, so the values are the same to the bit.
#pragma once

#if defined(__SSE2__)

#include "soft/pipeline/quad_isa.h"

namespace soft::pipeline::quad {
inline namespace ZANTOLO_QUAD_ISA {

#if defined(__AVX2__)

struct Doubles4 {
  __m256d v;
};

// name(a, b): the packed-double operation `op` lane by lane, or the comparison that sets a
// lane's bits where it holds (`sse` as SSE2 names it, `avx` as the predicate of vcmppd).
#define ZANTOLO_LANEWISE(name, op)               \
  inline Doubles4 name(Doubles4 a, Doubles4 b) { \
    return {_mm256_##op##_pd(a.v, b.v)};         \
  }
#define ZANTOLO_COMPARE(name, sse, avx)          \
  inline Doubles4 name(Doubles4 a, Doubles4 b) { \
    return {_mm256_cmp_pd(a.v, b.v, avx)};       \
  }

inline Doubles4 Broadcast(double x) {
  return {_mm256_set1_pd(x)};
}
inline int LaneBits(Doubles4 mask) {
  return _mm256_movemask_pd(mask.v);
}
inline Doubles4 FromInts(__m128i i) {
  return {_mm256_cvtepi32_pd(i)};
}
inline Doubles4 FromFloats(__m128 f) {
  return {_mm256_cvtps_pd(f)};
}
// Rounded to float under the current rounding mode, and truncated to int32.
inline __m128 ToFloats(Doubles4 a) {
  return _mm256_cvtpd_ps(a.v);
}
inline __m128i Truncate(Doubles4 a) {
  return _mm256_cvttpd_epi32(a.v);
}

#else

struct Doubles4 {
  __m128d low, high;
};

#define ZANTOLO_LANEWISE(name, op)                                       \
  inline Doubles4 name(Doubles4 a, Doubles4 b) {                         \
    return {_mm_##op##_pd(a.low, b.low), _mm_##op##_pd(a.high, b.high)}; \
  }
#define ZANTOLO_COMPARE(name, sse, avx) ZANTOLO_LANEWISE(name, sse)

inline Doubles4 Broadcast(double x) {
  return {_mm_set1_pd(x), _mm_set1_pd(x)};
}
inline int LaneBits(Doubles4 mask) {
  return _mm_movemask_pd(mask.low) | (_mm_movemask_pd(mask.high) << 2);
}
inline Doubles4 FromInts(__m128i i) {
  return {_mm_cvtepi32_pd(i), _mm_cvtepi32_pd(_mm_shuffle_epi32(i, _MM_SHUFFLE(3, 2, 3, 2)))};
}
inline Doubles4 FromFloats(__m128 f) {
  return {_mm_cvtps_pd(f), _mm_cvtps_pd(_mm_movehl_ps(f, f))};
}
inline __m128 ToFloats(Doubles4 a) {
  return _mm_movelh_ps(_mm_cvtpd_ps(a.low), _mm_cvtpd_ps(a.high));
}
inline __m128i Truncate(Doubles4 a) {
  return _mm_unpacklo_epi64(_mm_cvttpd_epi32(a.low), _mm_cvttpd_epi32(a.high));
}

#endif

ZANTOLO_LANEWISE(Add, add)
ZANTOLO_LANEWISE(Sub, sub)
ZANTOLO_LANEWISE(Mul, mul)
ZANTOLO_LANEWISE(Div, div)
ZANTOLO_LANEWISE(And, and)
// The lesser and the greater lane by lane, b where either is NaN (as minpd and maxpd give).
ZANTOLO_LANEWISE(Min, min)
ZANTOLO_LANEWISE(Max, max)
// All-ones lanes where a ≠ b or either is NaN.
ZANTOLO_COMPARE(NotEqual, cmpneq, _CMP_NEQ_UQ)
// All-ones lanes where a ≥ b, a < b, a > b; none where either is NaN.
ZANTOLO_COMPARE(AtLeast, cmpge, _CMP_GE_OS)
ZANTOLO_COMPARE(Below, cmplt, _CMP_LT_OS)
ZANTOLO_COMPARE(Above, cmpgt, _CMP_GT_OS)

#undef ZANTOLO_COMPARE
#undef ZANTOLO_LANEWISE

// floor(x) of each lane as a 32-bit integer; x must lie within the int32 range.
inline __m128i Floor(Doubles4 x) {
  const Doubles4 truncated = FromInts(Truncate(x));
  return Truncate(Sub(truncated, And(Above(truncated, x), Broadcast(1.0))));
}

}  // namespace ZANTOLO_QUAD_ISA
}  // namespace soft::pipeline::quad

#endif
