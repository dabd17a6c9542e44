// SPDX-License-Identifier: MIT
#include "soft/pipeline/primitive_drawing.h"

#include <cmath>

#include "soft/pipeline/line_drawing.h"
#include "soft/pipeline/triangle_drawing.h"

namespace soft::pipeline {
namespace {

// Takes clip-space points, lines and triangles through clipping and mapping to the screen, then on
// to the screen-space drawing. Triangles are culled by the signed area of their clipped polygon
// before the fill mode is looked at, so wireframe and point fills are culled too.
ScreenVertex Map(const DrawContext& ctx, const ClipVertex& v) {
  return ToScreen(ctx.viewport, v, ctx.vertex.attrCount, ctx.vertex.layout.pretransformed);
}

// Twice the signed screen area of the clipped polygon: positive when clockwise.
double PolygonArea(const ScreenVertex* s, int count) {
  // Shoelace sum; with y pointing down, (0,0), (1,0), (1,1) gives 0 + 1 + 0 = 1, clockwise.
  double area = 0;
  for (int i = 0; i < count; ++i) {
    const ScreenVertex& p = s[i];
    const ScreenVertex& q = s[(i + 1) % count];
    area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return area;
}

// Zero area is culled in neither mode.
bool Culled(DWORD cullMode, double clockwiseArea) {
  if (cullMode == D3DCULL_CW) return clockwiseArea > 0;
  if (cullMode == D3DCULL_CCW) return clockwiseArea < 0;
  return false;
}

void DrawEdge(const DrawContext& ctx, ClipVertex a, ClipVertex b, const float* flatColours) {
  if (!ClipSegment(ctx.clip, a, b)) return;
  // The last pixel is drawn whatever ctx.lastPixel says.
  DrawScreenLine(ctx, Map(ctx, a), Map(ctx, b), flatColours, true);
}

}  // namespace

void DrawTriangle(const DrawContext& ctx, const ClipVertex& a, const ClipVertex& b,
                  const ClipVertex& c, bool reversed) {
  ClipPolygon poly;
  ClipTriangle(ctx.clip, a, b, c, poly);
  if (poly.count == 0) return;
  ScreenVertex screen[kMaxClippedVertices];
  for (int i = 0; i < poly.count; ++i) screen[i] = Map(ctx, poly.vertices[i]);
  const double area = PolygonArea(screen, poly.count);
  if (!std::isfinite(area) || Culled(ctx.cullMode, reversed ? -area : area)) return;
  // Flat colours come from the caller's first vertex, not from the clipped polygon's.
  const float* flat = ctx.flat ? a.attr : nullptr;
  switch (ctx.fillMode) {
    case D3DFILL_WIREFRAME:
      // Edges are clipped one by one from the original corners, so the borders that clipping adds
      // are not drawn.
      DrawEdge(ctx, a, b, flat);
      DrawEdge(ctx, b, c, flat);
      DrawEdge(ctx, c, a, flat);
      break;
    case D3DFILL_POINT:
      DrawPoint(ctx, a);
      DrawPoint(ctx, b);
      DrawPoint(ctx, c);
      break;
    default:
      // Fans out from vertex 0: five vertices give (0,1,2), (0,2,3) and (0,3,4).
      for (int i = 1; i + 1 < poly.count; ++i) {
        DrawScreenTriangle(ctx, screen[0], screen[i], screen[i + 1], flat);
      }
      break;
  }
}

void DrawLine(const DrawContext& ctx, const ClipVertex& a, const ClipVertex& b) {
  ClipVertex start = a, end = b;
  if (!ClipSegment(ctx.clip, start, end)) return;
  DrawScreenLine(ctx, Map(ctx, start), Map(ctx, end), ctx.flat ? a.attr : nullptr, ctx.lastPixel);
}

void DrawPoint(const DrawContext& ctx, const ClipVertex& v) {
  if (!PointInside(ctx.clip, v)) return;
  DrawScreenPoint(ctx, Map(ctx, v), nullptr);
}

}  // namespace soft::pipeline
