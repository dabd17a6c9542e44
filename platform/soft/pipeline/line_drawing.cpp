#include "soft/pipeline/line_drawing.h"

#include <cmath>

#include "soft/pipeline/line_rasterizer.h"

namespace soft::pipeline {

void DrawScreenLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                    const float* flatColours, bool lastPixel) {
  const int attrCount = ctx.vertex.attrCount;
  RasterizeLine(a.x, a.y, b.x, b.y, ctx.viewport.scissor, lastPixel, [&](int px, int py, float t) {
    Fragment f;
    for (float& lod : f.lod) lod = 0.0f;  // no screen-space derivatives along a line
    f.z = a.z + (b.z - a.z) * t;
    const float rhw = a.rhw + (b.rhw - a.rhw) * t;
    const float w = rhw != 0.0f ? 1.0f / rhw : 0.0f;
    for (int k = 0; k < attrCount; ++k) f.attr[k] = (a.attr[k] + (b.attr[k] - a.attr[k]) * t) * w;
    ShadeAndWrite(ctx, f, flatColours, px, py);
  });
}

void DrawScreenPoint(const DrawContext& ctx, const ScreenVertex& v, const float* flatColours) {
  const PixelRect& s = ctx.viewport.scissor;
  if (!(std::fabs(v.x) < 1e9f) || !(std::fabs(v.y) < 1e9f)) return;
  const int px = RoundToPixel(v.x);
  const int py = RoundToPixel(v.y);
  if (px < s.left || px >= s.right || py < s.top || py >= s.bottom) return;
  Fragment f;
  for (float& lod : f.lod) lod = 0.0f;
  f.z = v.z;
  const float w = v.rhw != 0.0f ? 1.0f / v.rhw : 0.0f;
  for (int k = 0; k < ctx.vertex.attrCount; ++k) f.attr[k] = v.attr[k] * w;
  ShadeAndWrite(ctx, f, flatColours, px, py);
}

}  // namespace soft::pipeline
