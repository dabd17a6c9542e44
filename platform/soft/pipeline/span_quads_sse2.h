// Triangle spans of stage 0's texture × the interpolated colours, four pixels a step: the
// depths of a quad are tested before anything else is made of it, and a quad none of whose
// pixels passes costs nothing more. Every lane evaluates its planes as the per-pixel loop does,
// base + dx·(x − x0) + dy·(y − y0) in double precision in that order, then × w and to float.
#pragma once

#if defined(__SSE2__)

#include <emmintrin.h>

#include <algorithm>

#include "soft/pipeline/pixel_quad_sse2.h"
#include "soft/pipeline/texel_quad_sse2.h"
#include "soft/pipeline/triangle_planes.h"
#include "soft/pipeline/triangle_rasterizer.h"

namespace soft::pipeline::quad {

// x − x0 of a quad's pixels, two to a register.
struct QuadX {
  __m128d low, high;
};

// One plane at two pixels of a row at once.
struct PlaneLanes {
  __m128d base, dx, dy;

  explicit PlaneLanes(const Plane& p)
      : base(_mm_set1_pd(p.base)), dx(_mm_set1_pd(p.dx)), dy(_mm_set1_pd(p.dy)) {}

  __m128d RowTerm(__m128d dyRow) const { return _mm_mul_pd(dy, dyRow); }
  __m128d At(__m128d dx2, __m128d row) const {
    return _mm_add_pd(_mm_add_pd(base, _mm_mul_pd(dx, dx2)), row);
  }
  // (At · w) rounded to float, for the four pixels of a quad.
  __m128 Corrected(const QuadX& x, __m128d row, __m128d wLow, __m128d wHigh) const {
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_mul_pd(At(x.low, row), wLow)),
                         _mm_cvtpd_ps(_mm_mul_pd(At(x.high, row), wHigh)));
  }
};

// 1/(1/w), or 0 where 1/w is 0.
inline __m128d Reciprocal(__m128d rhw) {
  return _mm_and_pd(_mm_cmpneq_pd(rhw, _mm_setzero_pd()), _mm_div_pd(_mm_set1_pd(1.0), rhw));
}

class ModulatedSpans {
 public:
  struct Row {
    __m128d z, rhw, diffuse[kTinted], specular[kTinted], u, v;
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
    const __m128d d = _mm_set1_pd(static_cast<double>(py) - y0_);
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
    const __m128d x0 = _mm_set1_pd(x0_);
    return {_mm_sub_pd(_mm_cvtepi32_pd(_mm_set_epi32(0, 0, px + 1, px)), x0),
            _mm_sub_pd(_mm_cvtepi32_pd(_mm_set_epi32(0, 0, px + 3, px + 2)), x0)};
  }

  __m128 Depth(const Row& r, const QuadX& x) const {
    return _mm_movelh_ps(_mm_cvtpd_ps(z_.At(x.low, r.z)), _mm_cvtpd_ps(z_.At(x.high, r.z)));
  }

  template <bool WithAlpha>
  __m128i Colours(const Row& r, const QuadX& x, int lanes) const {
    const __m128d wLow = Reciprocal(rhw_.At(x.low, r.rhw));
    const __m128d wHigh = Reciprocal(rhw_.At(x.high, r.rhw));
    const auto channels = [&](const PlaneLanes* planes, const __m128d* rows) {
      return Channels{planes[0].Corrected(x, rows[0], wLow, wHigh),
                      planes[1].Corrected(x, rows[1], wLow, wHigh),
                      planes[2].Corrected(x, rows[2], wLow, wHigh)};
    };
    const Channels tint = channels(tint_, r.diffuse);
    Channels added;
    if (addSpecular_) added = channels(added_, r.specular);
    // A set the vertices do not have reads as 0, whatever w is.
    const __m128 u = hasTexSet_ ? u_.Corrected(x, r.u, wLow, wHigh) : _mm_setzero_ps();
    const __m128 v = hasTexSet_ ? v_.Corrected(x, r.v, wLow, wHigh) : _mm_setzero_ps();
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

// Every covered pixel of the triangle through the pixel operations, a quad at a time.
template <DepthOrder D, ColourWrite W>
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
    for (int px = begin; px < end; px += kLanes) {
      const int count = std::min(kLanes, end - px);
      const int lanes = LeadingLanes(count);
      const QuadX x = spans.At(px);
      if constexpr (D == DepthOrder::kNone) {
        WriteColourRun<W>(ops, spans.Colours<kAlpha>(row, x, lanes), lanes, colours + px);
      } else if constexpr (D == DepthOrder::kFirst) {
        const __m128i z = QuantizeDepths(spans.Depth(row, x));
        const int pass = depthTest.Pass(z, LoadDepthRun(depths + px, count), lanes);
        if (pass == 0) continue;
        if (ops.depthWrite) WriteDepthRun(z, pass, depths + px);
        WriteColourRun<W>(ops, spans.Colours<kAlpha>(row, x, pass), pass, colours + px);
      } else {
        alignas(16) uint32_t z[kLanes], src[kLanes];
        _mm_store_si128(reinterpret_cast<__m128i*>(z), QuantizeDepths(spans.Depth(row, x)));
        _mm_store_si128(reinterpret_cast<__m128i*>(src), spans.Colours<kAlpha>(row, x, lanes));
        for (int i = 0; i < count; ++i) {
          WritePixel(ops, src[i], static_cast<uint16_t>(z[i]), colours + px + i,
                     depths != nullptr ? depths + px + i : nullptr);
        }
      }
    }
  });
}

}  // namespace soft::pipeline::quad

#endif
