// SPDX-License-Identifier: MIT
#include "soft/pipeline/line_drawing.h"

#include <cmath>

#include "soft/pipeline/line_quads.h"
#include "soft/pipeline/instruction_set.h"
#include "soft/pipeline/quads_avx2.h"
#include "soft/pipeline/line_rasterizer.h"
#include "soft/pipeline/span_shading.h"

namespace soft::pipeline {
namespace {

// What varies along a line, as start + delta · t with the deltas taken once per line: 1/w and
// the attributes the pixels read.
struct LineInterpolants {
  float rhw0 = 0, drhw = 0;
  int count = 0;
  int index[kMaxAttrs] = {};
  float start[kMaxAttrs] = {};
  float delta[kMaxAttrs] = {};

  // The attributes (perspective-corrected) at position t.
  void AttrsAt(float t, float* attr) const {
    // The attributes are stored already multiplied by 1/w, and dividing by the interpolated 1/w
    // restores them. If 1/w goes from 1 to 0.5 and a coordinate from 0 to 1 (stored as 0 to 0.5),
    // the middle gives 0.25 / 0.75, a third and not a half.
    const float rhw = rhw0 + drhw * t;
    const float w = rhw != 0.0f ? 1.0f / rhw : 0.0f;
    // Only the listed attributes are written; the other entries of attr keep their values.
    for (int k = 0; k < count; ++k) attr[index[k]] = (start[k] + delta[k] * t) * w;
  }
};

LineInterpolants MakeInterpolants(const ScreenVertex& a, const ScreenVertex& b, const int* indices,
                                  int count) {
  LineInterpolants li;
  li.rhw0 = a.rhw;
  li.drhw = b.rhw - a.rhw;
  li.count = count;
  for (int k = 0; k < count; ++k) {
    const int i = indices[k];
    li.index[k] = i;
    li.start[k] = a.attr[i];
    li.delta[k] = b.attr[i] - a.attr[i];
  }
  return li;
}

// Every pixel of the line through the pixel operations: its depth a.z + (b.z − a.z) · t,
// shade(t) its colour.
template <DepthOrder D, BlendPath W, typename Shade>
void ShadeLinePixels(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                     bool lastPixel, Shade&& shade) {
  const float z0 = a.z, dz = b.z - a.z;
  const RenderTarget& target = *ctx.target;
  RasterizeLine(a.x, a.y, b.x, b.y, ctx.viewport.scissor, lastPixel, [&](int px, int py, float t) {
    uint32_t* colour = target.color + static_cast<size_t>(py) * target.colorPitch + px;
    // Null both when the path does not use depth and when the target has no depth buffer.
    uint16_t* depth = D == DepthOrder::kNone || target.depth == nullptr
                          ? nullptr
                          : target.depth + static_cast<size_t>(py) * target.depthPitch + px;
    // Depth and colour are passed as callables, so ShadePixel decides whether and when each is
    // computed.
    ShadePixel<D, W>(
        ctx.ops, colour, depth, [&] { return z0 + dz * t; }, [&] { return shade(t); });
  });
}

template <ColourPath C, DepthOrder D, BlendPath W>
struct LineKernel {
  static void Draw(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                   const float* flatColours, bool lastPixel) {
#if defined(__SSE2__)
    if constexpr (C == ColourPath::kModulate) {
      // The quad loops take their tint from the two vertices, so flat-coloured lines stay with the
      // per-pixel loop below.
      if (flatColours == nullptr) {
        DrawModulated(ctx, a, b, lastPixel);
        return;
      }
    }
#endif
    int indices[kMaxAttrs];
    const int count = ShadedAttrs(ctx, C, flatColours != nullptr, indices);
    const LineInterpolants li = MakeInterpolants(a, b, indices, count);
    // One fragment serves the whole line: each pixel overwrites the same listed attributes. Its z
    // stays 0, as ShadeLinePixels supplies the depth separately.
    Fragment f;  // no screen-space derivatives along a line: every level of detail is 0
    ShadeLinePixels<D, W>(ctx, a, b, lastPixel, [&](float t) {
      li.AttrsAt(t, f.attr);
      return ShadeColour<C>(ctx, f, flatColours);
    });
  }

#if defined(__SSE2__)
  static void DrawModulated(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                            bool lastPixel) {
    if (QuadsInAvx2()) {
      DrawLineInAvx2(D, W, ctx, a, b, lastPixel);
      return;
    }
    quad::DrawModulatedLine<D, W>(ctx, a, b, lastPixel);
  }
#endif
};

}  // namespace

void DrawScreenLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                    const float* flatColours, bool lastPixel) {
  const PixelPath& path = ctx.path;
  // The path is turned into a LineKernel instantiation once per line, so the pixel loops need not
  // test it again.
  KernelFor<LineKernel>(path.colour, path.depth, path.write)(ctx, a, b, flatColours, lastPixel);
}

void DrawScreenPoint(const DrawContext& ctx, const ScreenVertex& v, const float* flatColours) {
  const Rect& s = ctx.viewport.scissor;
  // Keeps the rounding within the range of int; the negated comparisons reject NaN as well.
  if (!(std::fabs(v.x) < 1e9f) || !(std::fabs(v.y) < 1e9f)) return;
  const int px = RoundToPixel(v.x);
  const int py = RoundToPixel(v.y);
  // Right and bottom are exclusive: with a right edge of 640, column 639 is drawn and 640 is not.
  // ShadeAndWrite relies on this test, since it does no clipping.
  if (px < s.left || px >= s.right || py < s.top || py >= s.bottom) return;
  Fragment f;
  for (float& lod : f.lod) lod = 0.0f;
  f.z = v.z;
  const float w = v.rhw != 0.0f ? 1.0f / v.rhw : 0.0f;
  // Undoes the multiplication by 1/w, as AttrsAt does for lines.
  for (int k = 0; k < ctx.vertex.attrCount; ++k) f.attr[k] = v.attr[k] * w;
  ShadeAndWrite(ctx, f, flatColours, px, py);
}

}  // namespace soft::pipeline
