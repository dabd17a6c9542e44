// SPDX-License-Identifier: MIT
// Lines of stage 0's texture × the interpolated colours, four steps along the major axis at a
// time: the pixels LineWalk gives, their depths tested together before any colour is made, and
// the colours of those that pass made a wide register at a time (quad_lanes.h). Each lane runs the
// float operations of the per-pixel line (start + delta · t, × w) in the same order. Built for SSE2
// everywhere and for AVX2 in quads_avx2.cpp (quad_isa.h).
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <bit>

#include "soft/pipeline/line_rasterizer.h"
#include "soft/pipeline/pixel_quad.h"
#include "soft/pipeline/quad_doubles.h"
#include "soft/pipeline/quad_lanes.h"
#include "soft/pipeline/texel_quad.h"

namespace soft::pipeline::quad {
inline namespace ZANTOLO_QUAD_ISA {

// Four pixels of a line: their coordinates, their t as RasterizeLine gives it, and which lanes
// are pixels at all.
struct LineQuad {
  __m128i x, y;
  __m128 t;
  int lanes;
};

// y · pitch + x of each lane: a target holds far fewer than 2^32 pixels, so the low halves of
// the products are the whole offsets.
inline __m128i PixelOffsets(__m128i x, __m128i y, __m128i pitch) {
  const __m128i even = _mm_mul_epu32(y, pitch);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(y, 32), pitch);
  const __m128i products = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
  return _mm_add_epi32(products, x);
}

// Calls quad(const LineQuad&) for the pixels RasterizeLine visits, in the same order.
template <typename QuadFn>
void RasterizeLineQuads(float x0, float y0, float x1, float y1, const Rect& scissor, bool lastPixel,
                        QuadFn&& quad) {
  LineWalk w;
  if (!SetupLine(x0, y0, x1, y1, scissor, lastPixel, w)) return;
  const Doubles4 major0 = Broadcast(w.major0), dMajor = Broadcast(w.dMajor);
  const Doubles4 minor0 = Broadcast(w.minor0), dMinor = Broadcast(w.dMinor);
  const Doubles4 zero = Broadcast(0.0), one = Broadcast(1.0), half = Broadcast(0.5);
  const __m128i minorLow = _mm_set1_epi32(w.minorLow), minorEnd = _mm_set1_epi32(w.minorEnd);
  const __m128i step = _mm_set_epi32(3, 2, 1, 0);
  // T(m): (m − major0) / dMajor clamped to [0, 1]; the quotient is never −0 or NaN here, where
  // maxpd and minpd agree with std::clamp.
  const auto t = [&](__m128i major) {
    if (w.dMajor == 0.0) return zero;
    return Min(Max(Div(Sub(FromInts(major), major0), dMajor), zero), one);
  };
  LineQuad q;
  for (int m = w.first; m <= w.last; m += kLanes) {
    const __m128i major = _mm_add_epi32(_mm_set1_epi32(m), step);
    const Doubles4 t4 = t(major);
    const __m128i n = Floor(Add(Add(minor0, Mul(t4, dMinor)), half));
    const __m128i inside = _mm_andnot_si128(
        _mm_or_si128(_mm_cmplt_epi32(n, minorLow),
                     _mm_or_si128(_mm_cmpgt_epi32(n, _mm_sub_epi32(minorEnd, _mm_set1_epi32(1))),
                                  _mm_cmpeq_epi32(major, _mm_set1_epi32(w.skipped)))),
        _mm_cmplt_epi32(major, _mm_set1_epi32(w.last + 1)));
    q.lanes = LaneBits(inside);
    if (q.lanes == 0) continue;
    q.x = w.xMajor ? major : n;
    q.y = w.xMajor ? n : major;
    q.t = ToFloats(w.reversed ? Sub(one, t4) : t4);
    quad(static_cast<const LineQuad&>(q));
  }
}

// start + delta · t of one value along a line, a wide register's pixels at a time.
struct LineLanes {
  Floats start, delta;

  LineLanes(float a, float b) : start(FloatsOf(a)), delta(FloatsOf(b - a)) {}
  Floats At(Floats t) const { return Add(start, Mul(delta, t)); }
};

class ModulatedLineQuads {
 public:
  ModulatedLineQuads(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b)
      : zStart_(_mm_set1_ps(a.z)),
        zDelta_(_mm_set1_ps(b.z - a.z)),
        rhw_(a.rhw, b.rhw),
        tint_{Attr(a, b, kDiffuseAttr + 2), Attr(a, b, kDiffuseAttr + 1), Attr(a, b, kDiffuseAttr)},
        added_{Attr(a, b, kSpecularAttr + 2), Attr(a, b, kSpecularAttr + 1),
               Attr(a, b, kSpecularAttr)},
        u_(TexAttr(ctx, a, b, 0)),
        v_(TexAttr(ctx, a, b, 1)),
        texels_(ctx.path.level),
        addSpecular_(ctx.stages.specularAdd),
        hasTexSet_(ctx.stages.stages[0].texSet < ctx.vertex.texSetCount) {}

  // The depths of a quad of pixels.
  __m128 Depth(__m128 t) const { return _mm_add_ps(zStart_, _mm_mul_ps(zDelta_, t)); }

  template <bool WithAlpha>
  Ints Colours(Floats t, int lanes) const {
    const Floats rhw = rhw_.At(t);
    const Floats zero = FloatsOf(0.0f);
    const Floats w = And(NotEqual(rhw, zero), Div(FloatsOf(1.0f), rhw));
    const auto channels = [&](const LineLanes* c) {
      return Channels{Mul(c[0].At(t), w), Mul(c[1].At(t), w), Mul(c[2].At(t), w)};
    };
    const Channels tint = channels(tint_);
    Channels added;
    if (addSpecular_) added = channels(added_);
    // A set the vertices do not have reads as 0, whatever w is.
    const Floats u = hasTexSet_ ? Mul(u_.At(t), w) : zero;
    const Floats v = hasTexSet_ ? Mul(v_.At(t), w) : zero;
    return texels_.Modulate<WithAlpha>(u, v, tint, addSpecular_ ? &added : nullptr, lanes);
  }

 private:
  static LineLanes Attr(const ScreenVertex& a, const ScreenVertex& b, int k) {
    return LineLanes(a.attr[k], b.attr[k]);
  }
  static LineLanes TexAttr(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                           int component) {
    const int set = ctx.stages.stages[0].texSet;
    return set < ctx.vertex.texSetCount ? Attr(a, b, kTexAttr + 2 * set + component)
                                        : LineLanes(0.0f, 0.0f);
  }

  __m128 zStart_, zDelta_;
  LineLanes rhw_, tint_[kTinted], added_[kTinted], u_, v_;
  TexelQuad texels_;
  bool addSpecular_, hasTexSet_;
};

// The pixels of a line that passed the depth test, waiting in lanes until a wide register's
// worth are there: their colours are then made for all of them at once, and their depths written
// with them. A line visits each pixel once, so writing a pixel a few pixels later reads and
// writes the same destination.
template <bool kAlpha, BlendPath W>
class WaitingPixels {
 public:
  // depth: where passing depths are written, or null where they are not.
  WaitingPixels(const ModulatedLineQuads& line, const PixelOps& ops, uint32_t* colour,
                uint16_t* depth)
      : line_(line), ops_(ops), colour_(colour), depth_(depth) {}
  ~WaitingPixels() {
    if (count_ != 0) Flush(count_);
  }

  // The lanes of `pass`: their t, their offsets into the colour and depth buffers, and their
  // quantized depths.
  void Add(__m128 t, __m128i colourAt, __m128i depthAt, __m128i z, int pass) {
    PackLanes(t, pass, t_ + count_);
    PackLanes(colourAt, pass, colourAt_ + count_);
    if (depth_ != nullptr) {
      PackLanes(depthAt, pass, depthAt_ + count_);
      PackLanes(z, pass, z_ + count_);
    }
    count_ += std::popcount(static_cast<unsigned>(pass));
    if (count_ < kWideLanes) return;
    Flush(kWideLanes);
    // The lanes packed past a full register start the next one.
    count_ -= kWideLanes;
    _mm_store_ps(t_, _mm_load_ps(t_ + kWideLanes));
    for (uint32_t* lanes : {colourAt_, depthAt_, z_}) {
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes),
                      _mm_load_si128(reinterpret_cast<const __m128i*>(lanes + kWideLanes)));
    }
  }

 private:
  void Flush(int count) {
    if (depth_ != nullptr) {
      for (int i = 0; i < count; ++i) depth_[depthAt_[i]] = static_cast<uint16_t>(z_[i]);
    }
    // Lanes past count hold earlier pixels' t: their colours are made and left unwritten.
    alignas(sizeof(Ints)) uint32_t src[kWideLanes];
    Store(src, line_.Colours<kAlpha>(LoadFloats(t_), (1 << count) - 1));
    for (int i = 0; i < count; ++i) WriteColour<W>(ops_, src[i], colour_ + colourAt_[i]);
  }

  const ModulatedLineQuads& line_;
  const PixelOps& ops_;
  uint32_t* const colour_;
  uint16_t* const depth_;
  // A full register's lanes and a quad's more, which a quad packed in last may reach into.
  alignas(sizeof(Floats)) float t_[kWideLanes + kLanes] = {};
  alignas(16) uint32_t colourAt_[kWideLanes + kLanes] = {};
  alignas(16) uint32_t depthAt_[kWideLanes + kLanes] = {};
  alignas(16) uint32_t z_[kWideLanes + kLanes] = {};
  int count_ = 0;
};

// Every pixel of the line through the pixel operations, a quad at a time.
template <DepthOrder D, BlendPath W>
void DrawModulatedLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                       bool lastPixel) {
  constexpr bool kAlpha = kWritesReadAlpha<D, W>;
  const ModulatedLineQuads line(ctx, a, b);
  const DepthQuad depthTest(ctx.ops.depthPassMask);
  const PixelOps& ops = ctx.ops;
  const RenderTarget& target = *ctx.target;
  const bool hasDepth = D != DepthOrder::kNone && target.depth != nullptr;
  const bool depthAtColour = target.depthPitch == target.colorPitch;
  const __m128i colourPitch = _mm_set1_epi32(target.colorPitch);
  const __m128i depthPitch = _mm_set1_epi32(target.depthPitch);
  WaitingPixels<kAlpha, W> waiting(line, ops, target.color,
                                   hasDepth && ops.depthWrite ? target.depth : nullptr);
  RasterizeLineQuads(a.x, a.y, b.x, b.y, ctx.viewport.scissor, lastPixel, [&](const LineQuad& q) {
    // Lanes that are no pixel stand at offset 0, so that all four depths load without a branch.
    const __m128i keep = LaneMask(q.lanes);
    const __m128i colourOffsets = _mm_and_si128(keep, PixelOffsets(q.x, q.y, colourPitch));
    const __m128i depthOffsets = !hasDepth || depthAtColour
                                     ? colourOffsets
                                     : _mm_and_si128(keep, PixelOffsets(q.x, q.y, depthPitch));
    alignas(16) uint32_t colourAt[kLanes], depthAt[kLanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(colourAt), colourOffsets);
    _mm_store_si128(reinterpret_cast<__m128i*>(depthAt), depthOffsets);
    int pass = q.lanes;
    alignas(16) uint32_t z[kLanes];
    if constexpr (D != DepthOrder::kNone) {
      const __m128i quantized = QuantizeDepths(line.Depth(q.t));
      _mm_store_si128(reinterpret_cast<__m128i*>(z), quantized);
      if constexpr (D == DepthOrder::kFirst) {
        const uint16_t* depth = target.depth;
        // Without a depth buffer every stored depth reads as 0.
        const __m128i stored = hasDepth ? _mm_set_epi32(depth[depthAt[3]], depth[depthAt[2]],
                                                        depth[depthAt[1]], depth[depthAt[0]])
                                        : _mm_setzero_si128();
        pass = depthTest.Pass(quantized, stored, q.lanes);
        if (pass != 0) waiting.Add(q.t, colourOffsets, depthOffsets, quantized, pass);
        return;
      }
    }
    alignas(sizeof(Ints)) uint32_t src[kWideLanes];
    Store(src, line.Colours<kAlpha>(Widen(q.t), pass));
    for (int bits = pass; bits != 0; bits = NextLane(bits)) {
      const int i = FirstLane(bits);
      if constexpr (D == DepthOrder::kAfterAlphaTest) {
        WritePixel(ops, src[i], static_cast<uint16_t>(z[i]), target.color + colourAt[i],
                   hasDepth ? target.depth + depthAt[i] : nullptr);
      } else {
        WriteColour<W>(ops, src[i], target.color + colourAt[i]);
      }
    }
  });
}

}  // namespace ZANTOLO_QUAD_ISA
}  // namespace soft::pipeline::quad

#endif
