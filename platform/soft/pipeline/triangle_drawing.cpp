// SPDX-License-Identifier: MIT
#include "soft/pipeline/triangle_drawing.h"

#include "soft/pipeline/instruction_set.h"
#include "soft/pipeline/quads_avx2.h"
#include "soft/pipeline/span_quads.h"
#include "soft/pipeline/span_shading.h"
#include "soft/pipeline/triangle_planes.h"
#include "soft/pipeline/triangle_rasterizer.h"

namespace soft::pipeline {
namespace {

// Every covered pixel through the pixel operations. Each plane's row term dy·(y − y0) is
// taken once per row; the pixel then adds base + dx·(x − x0) to it in the order Plane::At
// does, so the values are the same. rowTerms(dyRow) gives what shade needs of a row;
// shade(terms, x, y, dx, w) the colour, with w = 1 / (1/w at the pixel) or 0.
template <DepthOrder D, BlendPath W, typename RowTerms, typename Shade>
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
    // Pitches count elements, not bytes, as they are added to typed pointers. With kNone or no
    // depth buffer the row pointer stays null, and no offset is taken from it.
    uint16_t* depths = D == DepthOrder::kNone || target.depth == nullptr
                           ? nullptr
                           : target.depth + static_cast<size_t>(py) * target.depthPitch;
    for (int px = begin; px < end; ++px) {
      const double x = px;
      const double dx = x - p.x0;
      // Depth and colour go in as callables, so ShadePixel decides whether and when they are
      // computed. Depth is linear on the screen and needs no w.
      ShadePixel<D, W>(
          ctx.ops, colours + px, depths != nullptr ? depths + px : nullptr,
          [&] { return static_cast<float>(p.z.base + p.z.dx * dx + zRow); },
          [&] {
            // A zero 1/w yields w = 0, which brings the attributes to 0 instead of dividing by
            // zero.
            const double rhw = p.rhw.base + p.rhw.dx * dx + rhwRow;
            return shade(terms, x, y, dx, rhw != 0.0 ? 1.0 / rhw : 0.0);
          });
    }
  });
}

template <ColourPath C, DepthOrder D, BlendPath W>
struct TriangleKernel {
  static void Draw(const DrawContext& ctx, const TrianglePlanes& p, const float xs[3],
                   const float ys[3], const float* flatColours) {
#if defined(__SSE2__)
    // The quad code takes no flat colours, so a triangle that has them falls through to the
    // per-pixel code below.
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
    // AttrRow::term is indexed by position in this list, not by attribute number, so both lambdas
    // have to walk the list in the same order.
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
            // The planes hold attributes already divided by w. Halfway between u = 0 at w = 1 and
            // u = 1 at w = 4 the attribute is 0.125 and 1/w is 0.625, so u becomes 0.2, not 0.5.
            f.attr[indices[k]] = static_cast<float>((a.base + a.dx * dx + row.term[k]) * w);
          }
          if constexpr (C == ColourPath::kGeneral) {
            // FillLods takes the pixel's own coordinates from f.attr, so it has to run after the
            // loop above.
            if (ctx.lodNeeded) FillLods(ctx, p, x, y, f);
          }
          return ShadeColour<C>(ctx, f, flatColours);
        });
  }

#if defined(__SSE2__)
  static void DrawModulated(const DrawContext& ctx, const TrianglePlanes& p, const float xs[3],
                            const float ys[3]) {
    if (QuadsInAvx2()) {
      DrawSpansInAvx2(D, W, ctx, p, xs, ys);
      return;
    }
    quad::DrawModulatedSpans<D, W>(ctx, p, xs, ys);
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
  // With modulateWhenMagnified set, the modulate path is kept only if the texture is shown to be
  // magnified over the whole triangle. That path fills in no level of detail, so other triangles
  // take the general one, which does so when ctx.lodNeeded is set.
  if (colour == ColourPath::kModulate && path.modulateWhenMagnified &&
      !Stage0MagnifiedThroughout(ctx, planes, xs, ys)) {
    colour = ColourPath::kGeneral;
  }
  // The kernel follows the local colour path, since the choice holds for this triangle only and
  // ctx.path stays as it is.
  KernelFor<TriangleKernel>(colour, path.depth, path.write)(ctx, planes, xs, ys, flatColours);
}

}  // namespace soft::pipeline
