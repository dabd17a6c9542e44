// SPDX-License-Identifier: MIT
// Stage 0's texture × the interpolated colours for a quad of pixels at once (two quads where
// built for AVX2), one pixel per lane and one colour channel per register. Each lane computes
// exactly what LevelSampler::Sample and ModulateVectors compute for its pixel: the same
// double-precision texel position, the same floor, the same texels, and the float operations of
// the modulation in the same order. The bilinear sums are integers below 2^24 and so are exact
// in single precision as well.
#pragma once

#if defined(__SSE2__)

#include <bit>
#include <cstdint>

#include "soft/pipeline/quad_doubles.h"
#include "soft/pipeline/quad_isa.h"
#include "soft/pipeline/quad_lanes.h"
#include "soft/pipeline/texture_sampler.h"

namespace soft::pipeline::quad {
inline namespace ZANTOLO_QUAD_ISA {

// The tinted channels, blue, green and red: the texel's alpha is never tinted.
constexpr int kTinted = 3;

// A colour's blue, green and red channel, one pixel a lane (alpha is the texel's own).
struct Channels {
  Floats blue, green, red;
};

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
        alpha_(IntsOf(static_cast<int32_t>(sampler.opaque ? kOpaqueAlpha : 0u))),
        border_(IntsOf(static_cast<int32_t>(sampler.border))),
        width16_(IntsOf(static_cast<int32_t>(width_))),
        widthLess1_(IntsOf(static_cast<int32_t>(width_ - 1))),
        heightLess1_(IntsOf(static_cast<int32_t>(height_ - 1))),
        beforeU_(IntsOf(direct_ ? sampler.beforeU : 0)),
        afterU_(IntsOf(direct_ ? sampler.afterU : 0)),
        beforeV_(IntsOf(direct_ ? sampler.beforeV : 0)),
        afterV_(IntsOf(direct_ ? sampler.afterV : 0)) {}

  // The modulated colours of the lanes in `lanes`, packed ARGB (the other lanes mean nothing).
  // WithAlpha false leaves the alpha byte 0, for writes that do not keep it.
  template <bool WithAlpha>
  Ints Modulate(Floats u, Floats v, const Channels& tint, const Channels* specular,
                int lanes) const {
    Corners c;
    Gather(u, v, lanes, c);
    const Floats scale = FloatsOf(1.0f / 255.0f);
    const Weights w(c.fx, c.fy);
    Ints out =
        Or(Or(Channel<0>(c, w, scale, tint.blue, specular ? &specular->blue : nullptr),
              ShiftLeft<8>(
                  Channel<8>(c, w, scale, tint.green, specular ? &specular->green : nullptr))),
           ShiftLeft<16>(Channel<16>(c, w, scale, tint.red, specular ? &specular->red : nullptr)));
    if constexpr (WithAlpha) {
      // The texel's alpha × exactly 1, saturated: ModulateVectors' alpha lane.
      const Floats a = Saturate(Mul(Filter<24>(c, w), scale));
      out = Or(out, ShiftLeft<24>(ToByte(a)));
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
    Ints c00, c10, c01, c11, fx, fy;
  };

  struct Weights {
    Floats w00, w10, w01, w11;
    Weights(Ints fx, Ints fy) {
      const Floats one = FloatsOf(static_cast<float>(kBilinearOne));
      const Floats x = ToFloats(fx), y = ToFloats(fy);
      const Floats gx = Sub(one, x), gy = Sub(one, y);
      w00 = Mul(gx, gy);
      w10 = Mul(x, gy);
      w01 = Mul(gx, y);
      w11 = Mul(x, y);
    }
  };

  static Floats Saturate(Floats x) { return Min(Max(x, FloatsOf(0.0f)), FloatsOf(1.0f)); }

  // ModulateVectors' conversion of a saturated channel to its byte.
  static Ints ToByte(Floats c) {
    return Truncate(Add(Mul(Saturate(c), FloatsOf(255.0f)), FloatsOf(0.5f)));
  }

  template <int kShift>
  static Floats ChannelOf(Ints t) {
    return ToFloats(And(ShiftRight<kShift>(t), IntsOf(0xFF)));
  }

  // The filtered byte of one channel, as a float: (Σ c·w + 2^15) >> 16, every step exact.
  template <int kShift>
  static Floats Filter(const Corners& c, const Weights& w) {
    const Floats sum =
        Add(Add(Mul(ChannelOf<kShift>(c.c00), w.w00), Mul(ChannelOf<kShift>(c.c10), w.w10)),
            Add(Mul(ChannelOf<kShift>(c.c01), w.w01), Mul(ChannelOf<kShift>(c.c11), w.w11)));
    const Floats rounded = Mul(Add(sum, FloatsOf(32768.0f)), FloatsOf(1.0f / 65536.0f));
    return ToFloats(Truncate(rounded));
  }

  // One channel of ModulateVectors: texel / 255 × tint, saturated, plus the specular colour
  // and saturated again where it is added, then to a byte.
  template <int kShift>
  static Ints Channel(const Corners& c, const Weights& w, Floats scale, Floats tint,
                      const Floats* specular) {
    Floats x = Saturate(Mul(Mul(Filter<kShift>(c, w), scale), tint));
    if (specular != nullptr) x = Saturate(Add(x, *specular));
    return ToByte(x);
  }

  // The texel positions of each lane in 1/256 texel, as SampleNear takes them, with the lanes
  // whose four texels lie within one texel of the level (the others go through Sample).
  static int Positions(Floats coords, Doubles4 scale, Doubles4 end, Ints& fixed) {
    int inside = 0;
    fixed = Join([&](int q) {
      const Doubles4 p =
          Mul(Sub(Mul(FromFloats(QuadOf(coords, q)), scale), Broadcast(0.5)), Broadcast(kFixedOne));
      // floor(p) >> 8 in [−1, size) ⟺ −256 ≤ p < 256·size (false for NaN)
      inside |= LaneBits(And(AtLeast(p, Broadcast(-kFixedOne)), Below(p, end))) << (q * kLanes);
      return Floor(p);
    });
    return inside;
  }

  [[gnu::always_inline]] void Gather(Floats u, Floats v, int lanes, Corners& c) const {
    int inside = 0;
    const Ints fractionBits = IntsOf(kBilinearOne - 1);
    c.fx = c.fy = c.c00 = c.c10 = c.c01 = c.c11 = IntsOf(0);
    if (direct_) {
      Ints pu, pv;
      inside = Positions(u, scaleU_, endU_, pu) & Positions(v, scaleV_, endV_, pv) & lanes;
      // The lanes read through Sample take their texel whole: fractions 0.
      const Ints keep = WideLaneMask(inside);
      c.fx = And(And(pu, fractionBits), keep);
      c.fy = And(And(pv, fractionBits), keep);
      DirectCorners(pu, pv, inside, c);
    }
    const int outside = lanes & ~inside;
    if (outside != 0) SampleOutside(u, v, outside, c);
  }

  // The lanes the direct reads cannot serve, through the one-pixel sampler: kept out of line,
  // so that the direct reads stay in registers.
  [[gnu::noinline]] void SampleOutside(Floats u, Floats v, int outside, Corners& c) const {
    alignas(sizeof(Floats)) float us[kWideLanes], vs[kWideLanes];
    alignas(sizeof(Ints)) uint32_t sampled[kWideLanes] = {};
    Store(us, u);
    Store(vs, v);
    for (int bits = outside; bits != 0; bits &= bits - 1) {
      const int lane = std::countr_zero(static_cast<unsigned>(bits));
      sampled[lane] = s_.Sample(us[lane], vs[lane]);
    }
    c.c00 = Pick(WideLaneMask(outside), LoadInts(sampled), c.c00);
  }

  // The four corners' texels of the lanes in `inside`, with the corner indices as the
  // one-pixel sampler takes them (the neighbour past an edge from the addressing mode, −1 for
  // the border colour), worked out in lanes; the other lanes read texel (0, 0).
  void DirectCorners(Ints pu, Ints pv, int inside, Corners& c) const {
    const Ints keep = WideLaneMask(inside), one = IntsOf(1), zero = IntsOf(0);
    const Ints i = ShiftRightSigned<8>(pu), j = ShiftRightSigned<8>(pv);
    const Ints iNext = Add(i, one), jNext = Add(j, one);
    // The lanes outside read texel (0, 0) at every corner.
    const Ints x0 = And(keep, Pick(Less(i, zero), beforeU_, i));
    const Ints y0 = And(keep, Pick(Less(j, zero), beforeV_, j));
    const Ints x1 = And(keep, Pick(Greater(iNext, widthLess1_), afterU_, iNext));
    const Ints y1 = And(keep, Pick(Greater(jNext, heightLess1_), afterV_, jNext));
    // A row or column of −1 is the border colour: it reads texel 0 of its column or row, which
    // the border colour then replaces.
    const Ints borderX0 = Less(x0, zero), borderX1 = Less(x1, zero);
    const Ints borderY0 = Less(y0, zero), borderY1 = Less(y1, zero);
    const Ints row0 = MultiplyLow16(AndNot(borderY0, y0), width16_);
    const Ints row1 = MultiplyLow16(AndNot(borderY1, y1), width16_);
    const Ints column0 = AndNot(borderX0, x0);
    const Ints column1 = AndNot(borderX1, x1);
    c.c00 = Corner(Add(row0, column0), Or(borderX0, borderY0));
    c.c10 = Corner(Add(row0, column1), Or(borderX1, borderY0));
    c.c01 = Corner(Add(row1, column0), Or(borderX0, borderY1));
    c.c11 = Corner(Add(row1, column1), Or(borderX1, borderY1));
  }

  // The texel at each lane's index, or the border colour where `border` is set.
  Ints Corner(Ints index, Ints border) const {
    alignas(sizeof(Ints)) uint32_t at[kWideLanes];
    Store(at, index);
    return Pick(border, border_, Or(TexelsAt(at), alpha_));
  }

  // The texels at the lanes' indices as one register, built from values (not through memory
  // written a lane at a time, which the processor cannot forward to a whole-register read).
  Ints TexelsAt(const uint32_t* at) const {
    const auto texel = [&](int lane) { return static_cast<int>(texels_[at[lane]]); };
#if defined(__AVX2__)
    return _mm256_setr_epi32(texel(0), texel(1), texel(2), texel(3), texel(4), texel(5), texel(6),
                             texel(7));
#else
    return _mm_setr_epi32(texel(0), texel(1), texel(2), texel(3));
#endif
  }

  const LevelSampler& s_;
  bool direct_;
  int64_t width_, height_;
  const uint32_t* texels_;
  Doubles4 scaleU_, scaleV_, endU_, endV_;
  Ints alpha_, border_, width16_, widthLess1_, heightLess1_, beforeU_, afterU_, beforeV_, afterV_;
};

}  // namespace ZANTOLO_QUAD_ISA
}  // namespace soft::pipeline::quad

#endif
