// SPDX-License-Identifier: MIT
// Triangle spans of stage 0's texture × the interpolated colours, a wide register's pixels a
// step (quad_lanes.h): the depths of each quad are tested before anything else is made of it,
// and a step none of whose pixels passes costs nothing more. Every lane evaluates its planes as
// the per-pixel loop does, base + dx·(x − x0) + dy·(y − y0) in double precision in that order,
// then × w and to float.
// Built for SSE2 everywhere and for AVX2 in quads_avx2.cpp (quad_isa.h).
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <algorithm>

#include "soft/pipeline/pixel_quad.h"
#include "soft/pipeline/quad_doubles.h"
#include "soft/pipeline/quad_isa.h"
#include "soft/pipeline/quad_lanes.h"
#include "soft/pipeline/texel_quad.h"
#include "soft/pipeline/triangle_planes.h"
#include "soft/pipeline/triangle_rasterizer.h"

namespace soft::pipeline::quad {
inline namespace ZANTOLO_QUAD_ISA {

// x − x0 of a quad's pixels.
using QuadX = Doubles4;

// One plane at the four pixels of a quad.
struct PlaneLanes {
  Doubles4 base, dx, dy;

  explicit PlaneLanes(const Plane& p)
      : base(Broadcast(p.base)), dx(Broadcast(p.dx)), dy(Broadcast(p.dy)) {}

  Doubles4 RowTerm(Doubles4 dyRow) const { return Mul(dy, dyRow); }
  Doubles4 At(const QuadX& x, Doubles4 row) const { return Add(Add(base, Mul(dx, x)), row); }
  // (At · w) rounded to float.
  __m128 Corrected(const QuadX& x, Doubles4 row, Doubles4 w) const {
    return ToFloats(Mul(At(x, row), w));
  }
};

// 1/(1/w), or 0 where 1/w is 0.
inline Doubles4 Reciprocal(Doubles4 rhw) {
  return And(NotEqual(rhw, Broadcast(0.0)), Div(Broadcast(1.0), rhw));
}

class ModulatedSpans {
 public:
  struct Row {
    Doubles4 z, rhw, diffuse[kTinted], specular[kTinted], u, v;
  };

  ModulatedSpans(const DrawContext& ctx, const TrianglePlanes& p)
      : x0_(p.x0),
        y0_(p.y0),
        z_(p.z),
        rhw_(p.rhw),
        tint_{PlaneLanes(p.attr[kDiffuseAttr + 2]), PlaneLanes(p.attr[kDiffuseAttr + 1]),
              PlaneLanes(p.attr[kDiffuseAttr])},
        added_{PlaneLanes(p.attr[kSpecularAttr + 2]), PlaneLanes(p.attr[kSpecularAttr + 1]),
               PlaneLanes(p.attr[kSpecularAttr])},
        u_(TexPlane(ctx, p, 0)),
        v_(TexPlane(ctx, p, 1)),
        texels_(ctx.path.level),
        addSpecular_(ctx.stages.specularAdd),
        hasTexSet_(ctx.stages.stages[0].texSet < ctx.vertex.texSetCount) {}

  Row RowAt(int py) const {
    const Doubles4 d = Broadcast(static_cast<double>(py) - y0_);
    Row r;
    r.z = z_.RowTerm(d);
    r.rhw = rhw_.RowTerm(d);
    for (int c = 0; c < kTinted; ++c) {
      r.diffuse[c] = tint_[c].RowTerm(d);
      r.specular[c] = added_[c].RowTerm(d);
    }
    r.u = u_.RowTerm(d);
    r.v = v_.RowTerm(d);
    return r;
  }

  QuadX At(int px) const {
    return Sub(FromInts(_mm_set_epi32(px + 3, px + 2, px + 1, px)), Broadcast(x0_));
  }

  __m128 Depth(const Row& r, const QuadX& x) const { return ToFloats(z_.At(x, r.z)); }

  // x − x0 of each quad of the kWideLanes pixels from px on.
  struct Step {
    QuadX x[kQuadsWide];
  };
  Step StepAt(int px) const {
    Step step;
    for (int q = 0; q < kQuadsWide; ++q) step.x[q] = At(px + q * kLanes);
    return step;
  }

  template <bool WithAlpha>
  Ints Colours(const Row& r, const Step& step, int lanes) const {
    const QuadX* x = step.x;
    Doubles4 w[kQuadsWide];
    for (int q = 0; q < kQuadsWide; ++q) w[q] = Reciprocal(rhw_.At(x[q], r.rhw));
    const auto corrected = [&](const PlaneLanes& plane, Doubles4 row) {
      return Join([&](int q) { return plane.Corrected(x[q], row, w[q]); });
    };
    const auto channels = [&](const PlaneLanes* planes, const Doubles4* rows) {
      return Channels{corrected(planes[0], rows[0]), corrected(planes[1], rows[1]),
                      corrected(planes[2], rows[2])};
    };
    const Channels tint = channels(tint_, r.diffuse);
    Channels added;
    if (addSpecular_) added = channels(added_, r.specular);
    // A set the vertices do not have reads as 0, whatever w is.
    const Floats u = hasTexSet_ ? corrected(u_, r.u) : FloatsOf(0.0f);
    const Floats v = hasTexSet_ ? corrected(v_, r.v) : FloatsOf(0.0f);
    return texels_.Modulate<WithAlpha>(u, v, tint, addSpecular_ ? &added : nullptr, lanes);
  }

 private:
  static Plane TexPlane(const DrawContext& ctx, const TrianglePlanes& p, int component) {
    const int set = ctx.stages.stages[0].texSet;
    return set < ctx.vertex.texSetCount ? p.attr[kTexAttr + 2 * set + component] : Plane{};
  }

  double x0_, y0_;
  PlaneLanes z_, rhw_, tint_[kTinted], added_[kTinted], u_, v_;
  TexelQuad texels_;
  bool addSpecular_, hasTexSet_;
};

// The lanes of a step's quad q, from the step's lane bits.
inline int QuadLanes(int wideLanes, int q) {
  return (wideLanes >> (q * kLanes)) & kAllLanes;
}

// Every covered pixel of the triangle through the pixel operations, a step at a time.
template <DepthOrder D, BlendPath W>
void DrawModulatedSpans(const DrawContext& ctx, const TrianglePlanes& p, const float xs[3],
                        const float ys[3]) {
  constexpr bool kAlpha = kWritesReadAlpha<D, W>;
  const ModulatedSpans spans(ctx, p);
  const DepthQuad depthTest(ctx.ops.depthPassMask);
  const PixelOps& ops = ctx.ops;
  const RenderTarget& target = *ctx.target;
  RasterizeTriangle(xs, ys, ctx.viewport.scissor, [&](int py, int begin, int end) {
    const ModulatedSpans::Row row = spans.RowAt(py);
    uint32_t* colours = target.color + static_cast<size_t>(py) * target.colorPitch;
    uint16_t* depths = D == DepthOrder::kNone || target.depth == nullptr
                           ? nullptr
                           : target.depth + static_cast<size_t>(py) * target.depthPitch;
    // Each quad of the step from `at` on that has a lane in wideLanes, with its first pixel.
    const auto eachQuad = [&](int at, int wideLanes, const auto& quad) {
      for (int q = 0; q < kQuadsWide; ++q) {
        const int lanes = QuadLanes(wideLanes, q);
        if (lanes != 0) quad(q, at + q * kLanes, lanes);
      }
    };
    const auto writeColours = [&](Ints src, int at, int wideLanes) {
      eachQuad(at, wideLanes, [&](int q, int px, int lanes) {
        WriteColourRun<W>(ops, QuadOf(src, q), lanes, colours + px);
      });
    };
    for (int at = begin; at < end; at += kWideLanes) {
      const int covered = LeadingLanes(std::min(kWideLanes, end - at));
      const ModulatedSpans::Step step = spans.StepAt(at);
      if constexpr (D == DepthOrder::kNone) {
        writeColours(spans.Colours<kAlpha>(row, step, covered), at, covered);
      } else if constexpr (D == DepthOrder::kFirst) {
        int pass = 0;
        eachQuad(at, covered, [&](int q, int px, int lanes) {
          const __m128i z = QuantizeDepths(spans.Depth(row, step.x[q]));
          const int passed =
              depthTest.Pass(z, LoadDepthRun(depths + px, std::min(kLanes, end - px)), lanes);
          if (passed != 0 && ops.depthWrite) WriteDepthRun(z, passed, depths + px);
          pass |= passed << (q * kLanes);
        });
        if (pass == 0) continue;
        writeColours(spans.Colours<kAlpha>(row, step, pass), at, pass);
      } else {
        alignas(sizeof(Ints)) uint32_t src[kWideLanes];
        Store(src, spans.Colours<kAlpha>(row, step, covered));
        eachQuad(at, covered, [&](int q, int px, int lanes) {
          alignas(16) uint32_t z[kLanes];
          _mm_store_si128(reinterpret_cast<__m128i*>(z),
                          QuantizeDepths(spans.Depth(row, step.x[q])));
          for (int b = lanes; b != 0; b = NextLane(b)) {
            const int i = FirstLane(b);
            WritePixel(ops, src[q * kLanes + i], static_cast<uint16_t>(z[i]), colours + px + i,
                       depths != nullptr ? depths + px + i : nullptr);
          }
        });
      }
    }
  });
}

}  // namespace ZANTOLO_QUAD_ISA
}  // namespace soft::pipeline::quad

#endif
