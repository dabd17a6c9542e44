#include "soft/pipeline/triangle_drawing.h"

#include <cmath>

#include "soft/pipeline/triangle_rasterizer.h"

namespace soft::pipeline {
namespace {

// a(x, y) = base + dx·(x − x0) + dy·(y − y0)
struct Plane {
  double base = 0, dx = 0, dy = 0;
  double At(double x, double y, double x0, double y0) const {
    return base + dx * (x - x0) + dy * (y - y0);
  }
};

struct TrianglePlanes {
  double x0 = 0, y0 = 0;
  Plane z, rhw;
  Plane attr[kMaxAttrs];
};

double SnapCoordinate(float v) {
  return static_cast<double>(std::llround(static_cast<double>(v) * kSubpixelOne)) / kSubpixelOne;
}

Plane MakePlane(const double x[3], const double y[3], double a0, double a1, double a2,
                double inverseArea) {
  Plane p;
  p.base = a0;
  p.dx = ((a1 - a0) * (y[2] - y[0]) - (a2 - a0) * (y[1] - y[0])) * inverseArea;
  p.dy = ((a2 - a0) * (x[1] - x[0]) - (a1 - a0) * (x[2] - x[0])) * inverseArea;
  return p;
}

bool MakePlanes(const ScreenVertex* v[3], int attrCount, TrianglePlanes& planes) {
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = SnapCoordinate(v[i]->x);
    y[i] = SnapCoordinate(v[i]->y);
  }
  const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (area == 0.0 || !std::isfinite(area)) return false;
  const double inv = 1.0 / area;
  planes.x0 = x[0];
  planes.y0 = y[0];
  planes.z = MakePlane(x, y, v[0]->z, v[1]->z, v[2]->z, inv);
  planes.rhw = MakePlane(x, y, v[0]->rhw, v[1]->rhw, v[2]->rhw, inv);
  for (int k = 0; k < attrCount; ++k) {
    planes.attr[k] = MakePlane(x, y, v[0]->attr[k], v[1]->attr[k], v[2]->attr[k], inv);
  }
  return true;
}

// A texture coordinate (attribute k) at a sample point, perspective-corrected.
double CoordAt(const TrianglePlanes& p, int k, double x, double y) {
  const double rhw = p.rhw.At(x, y, p.x0, p.y0);
  return rhw != 0.0 ? p.attr[k].At(x, y, p.x0, p.y0) / rhw : 0.0;
}

void FillLods(const DrawContext& ctx, const TrianglePlanes& p, double x, double y, Fragment& f) {
  for (int i = 0; i < ctx.stages.count; ++i) {
    const StageSetup& s = ctx.stages.stages[i];
    if (!s.readsTexture || !s.sampler.needsLod || s.texSet >= ctx.vertex.texSetCount) continue;
    const int ku = kTexAttr + 2 * s.texSet;
    const double u = f.attr[ku], v = f.attr[ku + 1];
    const float dudx = static_cast<float>(CoordAt(p, ku, x + 1, y) - u);
    const float dvdx = static_cast<float>(CoordAt(p, ku + 1, x + 1, y) - v);
    const float dudy = static_cast<float>(CoordAt(p, ku, x, y + 1) - u);
    const float dvdy = static_cast<float>(CoordAt(p, ku + 1, x, y + 1) - v);
    f.lod[i] = ComputeLod(s.sampler, dudx, dvdx, dudy, dvdy);
  }
}

}  // namespace

void DrawScreenTriangle(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                        const ScreenVertex& c, const float* flatColours) {
  const ScreenVertex* v[3] = {&a, &b, &c};
  const float xs[3] = {a.x, b.x, c.x};
  const float ys[3] = {a.y, b.y, c.y};
  TrianglePlanes planes;
  const int attrCount = ctx.vertex.attrCount;
  if (!MakePlanes(v, attrCount, planes)) return;
  RasterizeTriangle(xs, ys, ctx.viewport.scissor, [&](int py, int begin, int end) {
    Fragment f;
    for (float& lod : f.lod) lod = 0.0f;
    for (int px = begin; px < end; ++px) {
      const double x = px, y = py;
      f.z = static_cast<float>(planes.z.At(x, y, planes.x0, planes.y0));
      const double rhw = planes.rhw.At(x, y, planes.x0, planes.y0);
      const double w = rhw != 0.0 ? 1.0 / rhw : 0.0;
      for (int k = 0; k < attrCount; ++k) {
        f.attr[k] = static_cast<float>(planes.attr[k].At(x, y, planes.x0, planes.y0) * w);
      }
      if (ctx.lodNeeded) FillLods(ctx, planes, x, y, f);
      ShadeAndWrite(ctx, f, flatColours, px, py);
    }
  });
}

}  // namespace soft::pipeline
