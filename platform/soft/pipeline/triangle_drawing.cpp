#include "soft/pipeline/triangle_drawing.h"

#include "soft/pipeline/modulate_sse2.h"
#include "soft/pipeline/span_shading.h"
#include "soft/pipeline/triangle_planes.h"
#include "soft/pipeline/triangle_rasterizer.h"

namespace soft::pipeline {
namespace {

#if defined(__SSE2__)
// Two attributes' planes side by side, for the two lanes of a register.
struct PlanePair {
  __m128d base, dx, dy;

  PlanePair(const Plane& a, const Plane& b)
      : base(_mm_set_pd(b.base, a.base)), dx(_mm_set_pd(b.dx, a.dx)), dy(_mm_set_pd(b.dy, a.dy)) {}

  __m128d RowTerm(__m128d dyRow) const { return _mm_mul_pd(dy, dyRow); }

  // The attributes at a pixel, in floats: what the scalar kernel computes, lane by lane.
  __m128 At(__m128d dx2, __m128d row, __m128d w) const {
    return _mm_cvtpd_ps(_mm_mul_pd(_mm_add_pd(_mm_add_pd(base, _mm_mul_pd(dx, dx2)), row), w));
  }
};

// Stage 0's texture × the interpolated colours with the colours in registers. Lanes blue,
// green (one pair) and red, alpha (the other), as ModulateVectors takes them.
struct ModulatedTriangle {
  PlanePair diffuseBg, diffuseRa, specularBg, specularRa, uv;
  bool specular, hasTexSet;

  struct Row {
    __m128d diffuseBg, diffuseRa, specularBg, specularRa, uv;
  };

  ModulatedTriangle(const DrawContext& ctx, const TrianglePlanes& p)
      : diffuseBg(p.attr[kDiffuseAttr + 2], p.attr[kDiffuseAttr + 1]),
        diffuseRa(p.attr[kDiffuseAttr], p.attr[kDiffuseAttr + 3]),
        specularBg(p.attr[kSpecularAttr + 2], p.attr[kSpecularAttr + 1]),
        specularRa(p.attr[kSpecularAttr], p.attr[kSpecularAttr + 3]),
        uv(TexPlane(ctx, p, 0), TexPlane(ctx, p, 1)),
        specular(ctx.stages.specularAdd),
        hasTexSet(ctx.stages.stages[0].texSet < ctx.vertex.texSetCount) {}

  static Plane TexPlane(const DrawContext& ctx, const TrianglePlanes& p, int component) {
    const int set = ctx.stages.stages[0].texSet;
    return set < ctx.vertex.texSetCount ? p.attr[kTexAttr + 2 * set + component] : Plane{};
  }

  Row RowAt(double dyRow) const {
    const __m128d d = _mm_set1_pd(dyRow);
    return {diffuseBg.RowTerm(d), diffuseRa.RowTerm(d), specularBg.RowTerm(d),
            specularRa.RowTerm(d), uv.RowTerm(d)};
  }

  uint32_t ColourAt(const DrawContext& ctx, const Row& row, double dx, double w) const {
    const __m128d dx2 = _mm_set1_pd(dx), w2 = _mm_set1_pd(w);
    const __m128 tint =
        _mm_movelh_ps(diffuseBg.At(dx2, row.diffuseBg, w2), diffuseRa.At(dx2, row.diffuseRa, w2));
    const __m128 added = specular ? _mm_movelh_ps(specularBg.At(dx2, row.specularBg, w2),
                                                  specularRa.At(dx2, row.specularRa, w2))
                                  : tint;
    // A set the vertices do not have reads as 0, whatever w is.
    const __m128 st = hasTexSet ? uv.At(dx2, row.uv, w2) : _mm_setzero_ps();
    const uint32_t texel = ctx.path.level.Sample(
        _mm_cvtss_f32(st), _mm_cvtss_f32(_mm_shuffle_ps(st, st, _MM_SHUFFLE(1, 1, 1, 1))));
    return ModulateVectors(tint, specular, added, texel);
  }
};
#endif

// Every covered pixel through the pixel operations. Each plane's row term dy·(y − y0) is
// taken once per row; the pixel then adds base + dx·(x − x0) to it in the order Plane::At
// does, so the values are the same. rowTerms(dyRow) gives what shade needs of a row;
// shade(terms, x, y, dx, w) the colour, with w = 1 / (1/w at the pixel) or 0.
template <DepthOrder D, ColourWrite W, typename RowTerms, typename Shade>
void ShadeSpans(const DrawContext& ctx, const TrianglePlanes& p, const float xs[3],
                const float ys[3], RowTerms&& rowTerms, Shade&& shade) {
  const RenderTarget& target = *ctx.target;
  RasterizeTriangle(xs, ys, ctx.viewport.scissor, [&](int py, int begin, int end) {
    const double y = py;
    const double dyRow = y - p.y0;
    const double zRow = p.z.dy * dyRow;
    const double rhwRow = p.rhw.dy * dyRow;
    const auto terms = rowTerms(dyRow);
    uint32_t* colours = target.color + static_cast<size_t>(py) * target.colorPitch;
    uint16_t* depths = D == DepthOrder::kNone || target.depth == nullptr
                           ? nullptr
                           : target.depth + static_cast<size_t>(py) * target.depthPitch;
    for (int px = begin; px < end; ++px) {
      const double x = px;
      const double dx = x - p.x0;
      ShadePixel<D, W>(
          ctx.ops, colours + px, depths != nullptr ? depths + px : nullptr,
          [&] { return static_cast<float>(p.z.base + p.z.dx * dx + zRow); },
          [&] {
            const double rhw = p.rhw.base + p.rhw.dx * dx + rhwRow;
            return shade(terms, x, y, dx, rhw != 0.0 ? 1.0 / rhw : 0.0);
          });
    }
  });
}

template <ColourPath C, DepthOrder D, ColourWrite W>
struct TriangleKernel {
  static void Draw(const DrawContext& ctx, const TrianglePlanes& p, const float xs[3],
                   const float ys[3], const float* flatColours) {
#if defined(__SSE2__)
    if constexpr (C == ColourPath::kModulate) {
      if (flatColours == nullptr) {
        DrawModulated(ctx, p, xs, ys);
        return;
      }
    }
#endif
    struct AttrRow {
      double term[kMaxAttrs];
    };
    int indices[kMaxAttrs];
    const int count = ShadedAttrs(ctx, C, flatColours != nullptr, indices);
    Fragment f;
    ShadeSpans<D, W>(
        ctx, p, xs, ys,
        [&](double dyRow) {
          AttrRow row;
          for (int k = 0; k < count; ++k) row.term[k] = p.attr[indices[k]].dy * dyRow;
          return row;
        },
        [&](const AttrRow& row, double x, double y, double dx, double w) {
          for (int k = 0; k < count; ++k) {
            const Plane& a = p.attr[indices[k]];
            f.attr[indices[k]] = static_cast<float>((a.base + a.dx * dx + row.term[k]) * w);
          }
          if constexpr (C == ColourPath::kGeneral) {
            if (ctx.lodNeeded) FillLods(ctx, p, x, y, f);
          }
          return ShadeColour<C>(ctx, f, flatColours);
        });
  }

#if defined(__SSE2__)
  static void DrawModulated(const DrawContext& ctx, const TrianglePlanes& p, const float xs[3],
                            const float ys[3]) {
    const ModulatedTriangle tri(ctx, p);
    ShadeSpans<D, W>(
        ctx, p, xs, ys, [&](double dyRow) { return tri.RowAt(dyRow); },
        [&](const ModulatedTriangle::Row& row, double, double, double dx, double w) {
          return tri.ColourAt(ctx, row, dx, w);
        });
  }
#endif
};

}  // namespace

void DrawScreenTriangle(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                        const ScreenVertex& c, const float* flatColours) {
  const ScreenVertex* v[3] = {&a, &b, &c};
  const float xs[3] = {a.x, b.x, c.x};
  const float ys[3] = {a.y, b.y, c.y};
  TrianglePlanes planes;
  if (!MakePlanes(v, ctx.vertex.attrCount, planes)) return;
  const PixelPath& path = ctx.path;
  ColourPath colour = path.colour;
  if (colour == ColourPath::kModulate && path.modulateWhenMagnified &&
      !Stage0MagnifiedThroughout(ctx, planes, xs, ys)) {
    colour = ColourPath::kGeneral;
  }
  KernelFor<TriangleKernel>(colour, path.depth, path.write)(ctx, planes, xs, ys, flatColours);
}

}  // namespace soft::pipeline
