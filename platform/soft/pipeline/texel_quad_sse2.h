// Stage 0's texture × the interpolated colours for four pixels at once, one pixel per lane and
// one colour channel per register. Each lane computes exactly what LevelSampler::Sample and
// ModulateVectors compute for its pixel: the same double-precision texel position, the same
// floor, the same texels, and the float operations of the modulation in the same order. The
// bilinear sums are integers below 2^24 and so are exact in single precision as well.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <bit>
#include <cstdint>

#include "soft/pipeline/quad_doubles.h"
#include "soft/pipeline/quad_isa.h"
#include "soft/pipeline/texture_sampler.h"

namespace soft::pipeline::quad {
inline namespace ZANTOLO_QUAD_ISA {

constexpr int kLanes = 4;
constexpr int kAllLanes = (1 << kLanes) - 1;

// The tinted channels, blue, green and red: the texel's alpha is never tinted.
constexpr int kTinted = 3;

// A colour's blue, green and red channel, one pixel a lane (alpha is the texel's own).
struct Channels {
  __m128 blue, green, red;
};

// The lanes set in bits, as all-ones lanes.
inline __m128i LaneMask(int bits) {
  const __m128i lane = _mm_set_epi32(8, 4, 2, 1);
  return _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(bits), lane), lane);
}

inline int LaneBits(__m128i mask) {
  return _mm_movemask_ps(_mm_castsi128_ps(mask));
}

class TexelQuad {
 public:
  explicit TexelQuad(const LevelSampler& sampler)
      : s_(sampler),
        direct_(sampler.bilinear && sampler.level->width <= kMaxDirectSize &&
                sampler.level->height <= kMaxDirectSize),
        width_(direct_ ? sampler.level->width : 1),
        height_(direct_ ? sampler.level->height : 1),
        texels_(direct_ ? sampler.level->texels.data() : nullptr),
        scaleU_(Broadcast(static_cast<double>(width_))),
        scaleV_(Broadcast(static_cast<double>(height_))),
        endU_(Broadcast(static_cast<double>(width_) * kFixedOne)),
        endV_(Broadcast(static_cast<double>(height_) * kFixedOne)),
        alpha_(_mm_set1_epi32(static_cast<int>(sampler.opaque ? kOpaqueAlpha : 0u))),
        border_(_mm_set1_epi32(static_cast<int>(sampler.border))),
        width16_(_mm_set1_epi32(static_cast<int>(width_))),
        widthLess1_(_mm_set1_epi32(static_cast<int>(width_ - 1))),
        heightLess1_(_mm_set1_epi32(static_cast<int>(height_ - 1))),
        beforeU_(_mm_set1_epi32(static_cast<int>(direct_ ? sampler.beforeU : 0))),
        afterU_(_mm_set1_epi32(static_cast<int>(direct_ ? sampler.afterU : 0))),
        beforeV_(_mm_set1_epi32(static_cast<int>(direct_ ? sampler.beforeV : 0))),
        afterV_(_mm_set1_epi32(static_cast<int>(direct_ ? sampler.afterV : 0))) {}

  // The modulated colours of the lanes in `lanes`, packed ARGB (the other lanes mean nothing).
  // WithAlpha false leaves the alpha byte 0, for writes that do not keep it.
  template <bool WithAlpha>
  __m128i Modulate(__m128 u, __m128 v, const Channels& tint, const Channels* specular,
                   int lanes) const {
    Corners c;
    Gather(u, v, lanes, c);
    const __m128 scale = _mm_set1_ps(1.0f / 255.0f);
    const Weights w(c.fx, c.fy);
    __m128i out = _mm_or_si128(
        _mm_or_si128(
            Channel(c, w, 0, scale, tint.blue, specular ? &specular->blue : nullptr),
            _mm_slli_epi32(
                Channel(c, w, 8, scale, tint.green, specular ? &specular->green : nullptr), 8)),
        _mm_slli_epi32(Channel(c, w, 16, scale, tint.red, specular ? &specular->red : nullptr),
                       16));
    if constexpr (WithAlpha) {
      // The texel's alpha × exactly 1, saturated: ModulateVectors' alpha lane.
      const __m128 a = Saturate(_mm_mul_ps(Filter(c, w, 24), scale));
      out = _mm_or_si128(out, _mm_slli_epi32(ToByte(a), 24));
    }
    return out;
  }

 private:
  // Direct reads work out a row's offset as a 16 × 16-bit product (textures are at most 8192
  // texels a side, so every level is read directly).
  static constexpr int kMaxDirectSize = (1 << 15) - 1;
  static constexpr double kFixedOne = kBilinearOne;

  // The four texels around each lane's sample (by lane) and the 8-bit fractions between them.
  struct Corners {
    __m128i c00, c10, c01, c11, fx, fy;
  };

  // The texels of four lanes as one register, built from values (not through memory written a
  // lane at a time, which the processor cannot forward to a whole-register read).
  static __m128i Texels4(uint32_t t0, uint32_t t1, uint32_t t2, uint32_t t3) {
    return _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1),
                         static_cast<int>(t0));
  }

  struct Weights {
    __m128 w00, w10, w01, w11;
    Weights(__m128i fx, __m128i fy) {
      const __m128 one = _mm_set1_ps(static_cast<float>(kBilinearOne));
      const __m128 x = _mm_cvtepi32_ps(fx), y = _mm_cvtepi32_ps(fy);
      const __m128 gx = _mm_sub_ps(one, x), gy = _mm_sub_ps(one, y);
      w00 = _mm_mul_ps(gx, gy);
      w10 = _mm_mul_ps(x, gy);
      w01 = _mm_mul_ps(gx, y);
      w11 = _mm_mul_ps(x, y);
    }
  };

  static __m128 Saturate(__m128 x) {
    return _mm_min_ps(_mm_max_ps(x, _mm_setzero_ps()), _mm_set1_ps(1.0f));
  }

  // ModulateVectors' conversion of a saturated channel to its byte.
  static __m128i ToByte(__m128 c) {
    return _mm_cvttps_epi32(
        _mm_add_ps(_mm_mul_ps(Saturate(c), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
  }

  static __m128 ChannelOf(__m128i t, int shift) {
    return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(t, shift), _mm_set1_epi32(0xFF)));
  }

  // The filtered byte of one channel, as a float: (Σ c·w + 2^15) >> 16, every step exact.
  static __m128 Filter(const Corners& c, const Weights& w, int shift) {
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ChannelOf(c.c00, shift), w.w00),
                                             _mm_mul_ps(ChannelOf(c.c10, shift), w.w10)),
                                  _mm_add_ps(_mm_mul_ps(ChannelOf(c.c01, shift), w.w01),
                                             _mm_mul_ps(ChannelOf(c.c11, shift), w.w11)));
    const __m128 rounded =
        _mm_mul_ps(_mm_add_ps(sum, _mm_set1_ps(32768.0f)), _mm_set1_ps(1.0f / 65536.0f));
    return _mm_cvtepi32_ps(_mm_cvttps_epi32(rounded));
  }

  // One channel of ModulateVectors: texel / 255 × tint, saturated, plus the specular colour
  // and saturated again where it is added, then to a byte.
  static __m128i Channel(const Corners& c, const Weights& w, int shift, __m128 scale, __m128 tint,
                         const __m128* specular) {
    __m128 x = Saturate(_mm_mul_ps(_mm_mul_ps(Filter(c, w, shift), scale), tint));
    if (specular != nullptr) x = Saturate(_mm_add_ps(x, *specular));
    return ToByte(x);
  }

  // The texel positions of each lane in 1/256 texel, as SampleNear takes them, with the lanes
  // whose four texels lie within one texel of the level (the others go through Sample).
  static int Positions(__m128 coords, Doubles4 scale, Doubles4 end, __m128i& fixed) {
    const Doubles4 p =
        Mul(Sub(Mul(FromFloats(coords), scale), Broadcast(0.5)), Broadcast(kFixedOne));
    // floor(p) >> 8 in [−1, size) ⟺ −256 ≤ p < 256·size (false for NaN)
    const int inside = LaneBits(And(AtLeast(p, Broadcast(-kFixedOne)), Below(p, end)));
    fixed = Floor(p);
    return inside;
  }

  [[gnu::always_inline]] void Gather(__m128 u, __m128 v, int lanes, Corners& c) const {
    int inside = 0;
    const __m128i fractionBits = _mm_set1_epi32(kBilinearOne - 1);
    c.fx = c.fy = c.c00 = c.c10 = c.c01 = c.c11 = _mm_setzero_si128();
    if (direct_) {
      __m128i pu, pv;
      inside = Positions(u, scaleU_, endU_, pu) & Positions(v, scaleV_, endV_, pv) & lanes;
      // The lanes read through Sample take their texel whole: fractions 0.
      const __m128i keep = LaneMask(inside);
      c.fx = _mm_and_si128(_mm_and_si128(pu, fractionBits), keep);
      c.fy = _mm_and_si128(_mm_and_si128(pv, fractionBits), keep);
      DirectCorners(pu, pv, inside, c);
    }
    const int outside = lanes & ~inside;
    if (outside != 0) SampleOutside(u, v, outside, c);
  }

  // The lanes the direct reads cannot serve, through the one-pixel sampler: kept out of line,
  // so that the direct reads stay in registers.
  [[gnu::noinline]] void SampleOutside(__m128 u, __m128 v, int outside, Corners& c) const {
    alignas(16) float us[kLanes], vs[kLanes];
    alignas(16) uint32_t sampled[kLanes] = {};
    _mm_store_ps(us, u);
    _mm_store_ps(vs, v);
    for (int bits = outside; bits != 0; bits &= bits - 1) {
      const int lane = std::countr_zero(static_cast<unsigned>(bits));
      sampled[lane] = s_.Sample(us[lane], vs[lane]);
    }
    const __m128i taken = LaneMask(outside);
    c.c00 = _mm_or_si128(_mm_and_si128(taken, _mm_load_si128(reinterpret_cast<__m128i*>(sampled))),
                         _mm_andnot_si128(taken, c.c00));
  }

  // The four corners' texels of the lanes in `inside`, with the corner indices as the
  // one-pixel sampler takes them (the neighbour past an edge from the addressing mode, −1 for
  // the border colour), worked out in lanes; the other lanes read texel (0, 0).
  void DirectCorners(__m128i pu, __m128i pv, int inside, Corners& c) const {
    const __m128i keep = LaneMask(inside), one = _mm_set1_epi32(1);
    const __m128i i = _mm_srai_epi32(pu, 8), j = _mm_srai_epi32(pv, 8);
    const auto pick = [](__m128i when, __m128i yes, __m128i no) {
      return _mm_or_si128(_mm_and_si128(when, yes), _mm_andnot_si128(when, no));
    };
    const __m128i zero = _mm_setzero_si128();
    const __m128i iNext = _mm_add_epi32(i, one), jNext = _mm_add_epi32(j, one);
    // The lanes outside read texel (0, 0) at every corner.
    const __m128i x0 = _mm_and_si128(keep, pick(_mm_cmplt_epi32(i, zero), beforeU_, i));
    const __m128i y0 = _mm_and_si128(keep, pick(_mm_cmplt_epi32(j, zero), beforeV_, j));
    const __m128i x1 =
        _mm_and_si128(keep, pick(_mm_cmpgt_epi32(iNext, widthLess1_), afterU_, iNext));
    const __m128i y1 =
        _mm_and_si128(keep, pick(_mm_cmpgt_epi32(jNext, heightLess1_), afterV_, jNext));
    // A row or column of −1 is the border colour: it reads texel 0 of its column or row, which
    // the border colour then replaces.
    const __m128i borderX0 = _mm_cmplt_epi32(x0, zero), borderX1 = _mm_cmplt_epi32(x1, zero);
    const __m128i borderY0 = _mm_cmplt_epi32(y0, zero), borderY1 = _mm_cmplt_epi32(y1, zero);
    const __m128i row0 = _mm_madd_epi16(_mm_andnot_si128(borderY0, y0), width16_);
    const __m128i row1 = _mm_madd_epi16(_mm_andnot_si128(borderY1, y1), width16_);
    const __m128i column0 = _mm_andnot_si128(borderX0, x0);
    const __m128i column1 = _mm_andnot_si128(borderX1, x1);
    c.c00 = Corner(_mm_add_epi32(row0, column0), _mm_or_si128(borderX0, borderY0));
    c.c10 = Corner(_mm_add_epi32(row0, column1), _mm_or_si128(borderX1, borderY0));
    c.c01 = Corner(_mm_add_epi32(row1, column0), _mm_or_si128(borderX0, borderY1));
    c.c11 = Corner(_mm_add_epi32(row1, column1), _mm_or_si128(borderX1, borderY1));
  }

  // The texel at each lane's index, or the border colour where `border` is set.
  __m128i Corner(__m128i index, __m128i border) const {
    alignas(16) int32_t at[kLanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    const __m128i read = _mm_or_si128(
        Texels4(texels_[at[0]], texels_[at[1]], texels_[at[2]], texels_[at[3]]), alpha_);
    return _mm_or_si128(_mm_and_si128(border, border_), _mm_andnot_si128(border, read));
  }

  const LevelSampler& s_;
  bool direct_;
  int64_t width_, height_;
  const uint32_t* texels_;
  Doubles4 scaleU_, scaleV_, endU_, endV_;
  __m128i alpha_, border_, width16_, widthLess1_, heightLess1_, beforeU_, afterU_, beforeV_,
      afterV_;
};

}  // namespace ZANTOLO_QUAD_ISA
}  // namespace soft::pipeline::quad

#endif
