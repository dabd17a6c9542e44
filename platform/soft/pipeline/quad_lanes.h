// SPDX-License-Identifier: MIT
// The widest float and int32 registers of the build, one pixel a lane: four pixels (one quad)
// in SSE2, eight (two quads) where the file is built for AVX2. The colours of a quad loop are
// made this wide, while its depths are tested a quad at a time. The operations are the packed
// IEEE and integer ones of either width, so a lane holds the same bits either way.
#pragma once

#if defined(__SSE2__)

#include <cstdint>

#include "soft/pipeline/quad_isa.h"

namespace soft::pipeline::quad {
inline namespace ZANTOLO_QUAD_ISA {

constexpr int kLanes = 4;  // a quad
constexpr int kAllLanes = (1 << kLanes) - 1;

#if defined(__AVX2__)
using Floats = __m256;
using Ints = __m256i;
#define ZANTOLO_WIDE(op) _mm256_##op
#define ZANTOLO_WIDE_BITS(op) _mm256_##op##_si256
#else
using Floats = __m128;
using Ints = __m128i;
#define ZANTOLO_WIDE(op) _mm_##op
#define ZANTOLO_WIDE_BITS(op) _mm_##op##_si128
#endif

constexpr int kWideLanes = static_cast<int>(sizeof(Floats) / sizeof(float));
constexpr int kQuadsWide = kWideLanes / kLanes;

inline Floats FloatsOf(float x) {
  return ZANTOLO_WIDE(set1_ps)(x);
}
inline Ints IntsOf(int32_t x) {
  return ZANTOLO_WIDE(set1_epi32)(x);
}

// name(a, b): the packed operation `op` of the build's width, lane by lane.
#define ZANTOLO_WIDE_LANEWISE(T, name, op) \
  inline T name(T a, T b) {                \
    return op(a, b);                       \
  }

ZANTOLO_WIDE_LANEWISE(Floats, Add, ZANTOLO_WIDE(add_ps))
ZANTOLO_WIDE_LANEWISE(Floats, Sub, ZANTOLO_WIDE(sub_ps))
ZANTOLO_WIDE_LANEWISE(Floats, Mul, ZANTOLO_WIDE(mul_ps))
ZANTOLO_WIDE_LANEWISE(Floats, Div, ZANTOLO_WIDE(div_ps))
ZANTOLO_WIDE_LANEWISE(Floats, And, ZANTOLO_WIDE(and_ps))
// b where either is NaN, as minps and maxps give.
ZANTOLO_WIDE_LANEWISE(Floats, Min, ZANTOLO_WIDE(min_ps))
ZANTOLO_WIDE_LANEWISE(Floats, Max, ZANTOLO_WIDE(max_ps))
ZANTOLO_WIDE_LANEWISE(Ints, Add, ZANTOLO_WIDE(add_epi32))
ZANTOLO_WIDE_LANEWISE(Ints, And, ZANTOLO_WIDE_BITS(and))
ZANTOLO_WIDE_LANEWISE(Ints, Or, ZANTOLO_WIDE_BITS(or))
// ~a & b.
ZANTOLO_WIDE_LANEWISE(Ints, AndNot, ZANTOLO_WIDE_BITS(andnot))
// All-ones lanes where a > b, a = b (signed).
ZANTOLO_WIDE_LANEWISE(Ints, Greater, ZANTOLO_WIDE(cmpgt_epi32))
ZANTOLO_WIDE_LANEWISE(Ints, Equal, ZANTOLO_WIDE(cmpeq_epi32))
// The low 16 bits of a × the low 16 bits of b, both signed (pmaddwd, with the high halves 0).
ZANTOLO_WIDE_LANEWISE(Ints, MultiplyLow16, ZANTOLO_WIDE(madd_epi16))

#undef ZANTOLO_WIDE_LANEWISE

// All-ones lanes where a ≠ b or either is NaN.
inline Floats NotEqual(Floats a, Floats b) {
#if defined(__AVX2__)
  return _mm256_cmp_ps(a, b, _CMP_NEQ_UQ);
#else
  return _mm_cmpneq_ps(a, b);
#endif
}
// All-ones lanes where a < b (signed).
inline Ints Less(Ints a, Ints b) {
  return Greater(b, a);
}
// Where `when` is all ones, yes; elsewhere no.
inline Ints Pick(Ints when, Ints yes, Ints no) {
  return Or(And(when, yes), AndNot(when, no));
}
template <int kBits>
Ints ShiftLeft(Ints a) {
  return ZANTOLO_WIDE(slli_epi32)(a, kBits);
}
template <int kBits>
Ints ShiftRight(Ints a) {
  return ZANTOLO_WIDE(srli_epi32)(a, kBits);
}
template <int kBits>
Ints ShiftRightSigned(Ints a) {
  return ZANTOLO_WIDE(srai_epi32)(a, kBits);
}
inline Floats ToFloats(Ints a) {
  return ZANTOLO_WIDE(cvtepi32_ps)(a);
}
inline Ints Truncate(Floats a) {
  return ZANTOLO_WIDE(cvttps_epi32)(a);
}

// Loads and stores of whole registers, at addresses aligned to their size.
inline void Store(uint32_t* to, Ints a) {
  ZANTOLO_WIDE_BITS(store)(reinterpret_cast<Ints*>(to), a);
}
inline void Store(float* to, Floats a) {
  ZANTOLO_WIDE(store_ps)(to, a);
}
inline Ints LoadInts(const uint32_t* from) {
  return ZANTOLO_WIDE_BITS(load)(reinterpret_cast<const Ints*>(from));
}
inline Floats LoadFloats(const float* from) {
  return ZANTOLO_WIDE(load_ps)(from);
}
// And at any address.
inline Ints LoadIntsUnaligned(const uint32_t* from) {
  return ZANTOLO_WIDE_BITS(loadu)(reinterpret_cast<const Ints*>(from));
}
inline void StoreUnaligned(uint32_t* to, Ints a) {
  ZANTOLO_WIDE_BITS(storeu)(reinterpret_cast<Ints*>(to), a);
}

// The lanes set in bits, as all-ones lanes, and back.
inline Ints WideLaneMask(int bits) {
#if defined(__AVX2__)
  const Ints lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
#else
  const Ints lane = _mm_setr_epi32(1, 2, 4, 8);
#endif
  return Equal(And(IntsOf(bits), lane), lane);
}
inline int WideLaneBits(Ints mask) {
#if defined(__AVX2__)
  return _mm256_movemask_ps(_mm256_castsi256_ps(mask));
#else
  return _mm_movemask_ps(_mm_castsi128_ps(mask));
#endif
}

// The lanes of a quad set in bits, as all-ones lanes, and back.
inline __m128i LaneMask(int bits) {
  const __m128i lane = _mm_set_epi32(8, 4, 2, 1);
  return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(bits), lane), lane);
}
inline int LaneBits(__m128i mask) {
  return _mm_movemask_ps(_mm_castsi128_ps(mask));
}

// The lanes of a quad set in bits, moved to the front lowest first and stored from `to` on: all
// four lanes are written, the ones past the set lanes meaning nothing.
struct PackOrder {
  alignas(16) int32_t lane[1 << kLanes][kLanes];
  constexpr PackOrder() : lane{} {
    for (int bits = 0; bits < (1 << kLanes); ++bits) {
      int next = 0;
      for (int i = 0; i < kLanes; ++i) {
        if ((bits >> i & 1) != 0) lane[bits][next++] = i;
      }
    }
  }
};
inline constexpr PackOrder kPackOrder;

inline void PackLanes(__m128 values, int bits, float* to) {
#if defined(__AVX2__)
  const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(kPackOrder.lane[bits]));
  _mm_storeu_ps(to, _mm_permutevar_ps(values, order));
#else
  alignas(16) float lanes[kLanes];
  _mm_store_ps(lanes, values);
  for (int i = 0; i < kLanes; ++i) to[i] = lanes[kPackOrder.lane[bits][i]];
#endif
}
inline void PackLanes(__m128i values, int bits, uint32_t* to) {
#if defined(__AVX2__)
  const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(kPackOrder.lane[bits]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                   _mm_castps_si128(_mm_permutevar_ps(_mm_castsi128_ps(values), order)));
#else
  alignas(16) uint32_t lanes[kLanes];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), values);
  for (int i = 0; i < kLanes; ++i) to[i] = lanes[kPackOrder.lane[bits][i]];
#endif
}

// The wide register whose lane k is lane(k), and lane(k, value) for each lane k of a, first to
// last: pixels a pitch apart, one a lane.
template <class LaneFn>
inline Ints IntsFromLanes(LaneFn&& lane) {
  const auto at = [&](int k) { return static_cast<int32_t>(lane(k)); };
#if defined(__AVX2__)
  return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
#else
  return _mm_setr_epi32(at(0), at(1), at(2), at(3));
#endif
}
// Quad q (a constant) of a wide register, and a wide register made of quad(0), quad(1), ….
inline __m128 QuadOf(Floats f, int q) {
#if defined(__AVX2__)
  return q == 0 ? _mm256_castps256_ps128(f) : _mm256_extractf128_ps(f, 1);
#else
  static_cast<void>(q);  // the only quad
  return f;
#endif
}
inline __m128i QuadOf(Ints i, int q) {
#if defined(__AVX2__)
  return q == 0 ? _mm256_castsi256_si128(i) : _mm256_extracti128_si256(i, 1);
#else
  static_cast<void>(q);
  return i;
#endif
}
// A quad in the first lanes of a wide register, the others 0.
inline Floats Widen(__m128 quad) {
#if defined(__AVX2__)
  return _mm256_zextps128_ps256(quad);
#else
  return quad;
#endif
}
#if defined(__AVX2__)
[[gnu::always_inline]] inline Floats JoinHalves(__m128 low, __m128 high) {
  return _mm256_set_m128(high, low);
}
[[gnu::always_inline]] inline Ints JoinHalves(__m128i low, __m128i high) {
  return _mm256_set_m128i(high, low);
}
#endif
// The wide register of the quads quad(0), quad(1), … (float or int32 lanes, as quad gives).
template <class QuadFn>
[[gnu::always_inline]] inline auto Join(QuadFn&& quad) {
#if defined(__AVX2__)
  const auto low = quad(0);
  return JoinHalves(low, quad(1));
#else
  return quad(0);
#endif
}

template <class LaneFn>
inline void ForEachLane(Ints a, LaneFn&& lane) {
  for (int q = 0; q < kQuadsWide; ++q) {
    __m128i quad = QuadOf(a, q);
    for (int k = 0; k < kLanes; ++k) {
      lane(q * kLanes + k, static_cast<uint32_t>(_mm_cvtsi128_si32(quad)));
      quad = _mm_srli_si128(quad, 4);
    }
  }
}

#undef ZANTOLO_WIDE_BITS
#undef ZANTOLO_WIDE

}  // namespace ZANTOLO_QUAD_ISA
}  // namespace soft::pipeline::quad

#endif
