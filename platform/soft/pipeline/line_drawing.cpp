#include "soft/pipeline/line_drawing.h"

#include <cmath>

#include "soft/pipeline/line_rasterizer.h"

namespace soft::pipeline {
namespace {

// What varies along a line, as start + delta · t with the deltas taken once per line (the
// arithmetic each pixel did before, hoisted): depth, 1/w and the attributes the pixels read.
struct LineInterpolants {
  float z0 = 0, dz = 0, rhw0 = 0, drhw = 0;
  int count = 0;
  int index[kMaxAttrs] = {};
  float start[kMaxAttrs] = {};
  float delta[kMaxAttrs] = {};
};

LineInterpolants MakeInterpolants(const ScreenVertex& a, const ScreenVertex& b, const int* indices,
                                  int count) {
  LineInterpolants li;
  li.z0 = a.z;
  li.dz = b.z - a.z;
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

// Fills attr (perspective-corrected) at position t and returns the depth there.
inline float InterpolateAt(const LineInterpolants& li, float t, float* attr) {
  const float rhw = li.rhw0 + li.drhw * t;
  const float w = rhw != 0.0f ? 1.0f / rhw : 0.0f;
  for (int k = 0; k < li.count; ++k) attr[li.index[k]] = (li.start[k] + li.delta[k] * t) * w;
  return li.z0 + li.dz * t;
}

// Lines whose cascade is a shortcut: only the attributes it reads, no fragment.
void DrawDirectLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                    const float* flatColours, bool lastPixel) {
  int indices[kMaxAttrs];
  const int count = DirectShadingAttrs(ctx, flatColours != nullptr, indices);
  const LineInterpolants li = MakeInterpolants(a, b, indices, count);
  float attr[kMaxAttrs] = {};
  RasterizeLine(a.x, a.y, b.x, b.y, ctx.viewport.scissor, lastPixel, [&](int px, int py, float t) {
    const float z = InterpolateAt(li, t, attr);
    ShadeDirectAndWrite(ctx, attr, flatColours, z, px, py);
  });
}

void DrawGeneralLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                     const float* flatColours, bool lastPixel) {
  int indices[kMaxAttrs];
  for (int k = 0; k < ctx.vertex.attrCount; ++k) indices[k] = k;
  const LineInterpolants li = MakeInterpolants(a, b, indices, ctx.vertex.attrCount);
  RasterizeLine(a.x, a.y, b.x, b.y, ctx.viewport.scissor, lastPixel, [&](int px, int py, float t) {
    Fragment f;
    for (float& lod : f.lod) lod = 0.0f;  // no screen-space derivatives along a line
    f.z = InterpolateAt(li, t, f.attr);
    ShadeAndWrite(ctx, f, flatColours, px, py);
  });
}

}  // namespace

void DrawScreenLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                    const float* flatColours, bool lastPixel) {
  if (HasDirectShading(ctx)) {
    DrawDirectLine(ctx, a, b, flatColours, lastPixel);
  } else {
    DrawGeneralLine(ctx, a, b, flatColours, lastPixel);
  }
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
