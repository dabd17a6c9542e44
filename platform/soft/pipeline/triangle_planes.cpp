// SPDX-License-Identifier: MIT
#include "soft/pipeline/triangle_planes.h"

#include <algorithm>
#include <cmath>

#include "soft/pipeline/triangle_rasterizer.h"

namespace soft::pipeline {
namespace {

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

// A texture coordinate (attribute k) at a sample point, perspective-corrected.
double CoordAt(const TrianglePlanes& p, int k, double x, double y) {
  const double rhw = p.rhw.At(x, y, p.x0, p.y0);
  return rhw != 0.0 ? p.attr[k].At(x, y, p.x0, p.y0) / rhw : 0.0;
}

// The pixels a triangle may cover, widened by one to the right and below for the neighbours
// the level of detail looks at: four corners, over which any plane has its extremes.
struct Box {
  double x[2], y[2];
};

Box NeighbourBox(const float xs[3], const float ys[3], const Rect& scissor) {
  const auto [minX, maxX] = std::minmax({xs[0], xs[1], xs[2]});
  const auto [minY, maxY] = std::minmax({ys[0], ys[1], ys[2]});
  const double left = std::max<double>(std::floor(minX), scissor.left);
  const double right = std::min<double>(std::ceil(maxX), scissor.right - 1) + 1;
  const double top = std::max<double>(std::floor(minY), scissor.top);
  const double bottom = std::min<double>(std::ceil(maxY), scissor.bottom - 1) + 1;
  return {{left, right}, {top, bottom}};
}

// Bounds over the box of one coordinate u = A / R (R = rhw > 0 throughout, minR its least):
// the largest |u| and the largest change of u to the next pixel in x and in y. The change
// (A + a)/(R + r) − A/R = (a·R − r·A) / (R·(R + r)) has an affine numerator, so its extremes
// are at the corners too.
struct CoordBound {
  double magnitude = 0, stepX = 0, stepY = 0;
};

CoordBound BoundCoord(const TrianglePlanes& p, const Plane& a, const Box& box, double minR) {
  double maxA = 0, maxNx = 0, maxNy = 0;
  for (double x : box.x) {
    for (double y : box.y) {
      const double r = p.rhw.At(x, y, p.x0, p.y0);
      const double u = a.At(x, y, p.x0, p.y0);
      if (!std::isfinite(u) || !std::isfinite(a.dx) || !std::isfinite(a.dy)) {
        return {INFINITY, INFINITY, INFINITY};
      }
      maxA = std::max(maxA, std::fabs(u));
      maxNx = std::max(maxNx, std::fabs(a.dx * r - p.rhw.dx * u));
      maxNy = std::max(maxNy, std::fabs(a.dy * r - p.rhw.dy * u));
    }
  }
  return {maxA / minR, maxNx / (minR * minR), maxNy / (minR * minR)};
}

}  // namespace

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

bool Stage0MagnifiedThroughout(const DrawContext& ctx, const TrianglePlanes& p, const float xs[3],
                               const float ys[3]) {
  const StageSetup& s = ctx.stages.stages[0];
  // Without the coordinate set the level of detail stays 0.
  if (s.texSet >= ctx.vertex.texSetCount) return true;
  const Box box = NeighbourBox(xs, ys, ctx.viewport.scissor);
  double minR = INFINITY;
  for (double x : box.x) {
    for (double y : box.y) minR = std::min(minR, p.rhw.At(x, y, p.x0, p.y0));
  }
  if (!(minR > 0.0) || !std::isfinite(minR) || !std::isfinite(p.rhw.dx) ||
      !std::isfinite(p.rhw.dy)) {
    return false;
  }
  const int ku = kTexAttr + 2 * s.texSet;
  const CoordBound u = BoundCoord(p, p.attr[ku], box, minR);
  const CoordBound v = BoundCoord(p, p.attr[ku + 1], box, minR);
  // The pixel's own coordinate is rounded to float before the difference is taken; allow for
  // that (2^-24 relative) many times over, and for the rounding of the differences.
  constexpr double kRounding = 1.0 / (1 << 20);
  const double slackU = u.magnitude * kRounding, slackV = v.magnitude * kRounding;
  const PixelLevel& base = s.sampler.texture->levels[0];
  // hypot(a, b) ≤ |a| + |b|: a footprint below 1 has a negative log2, so magnification. The
  // last factor covers the rounding of hypot and of the products.
  const double footX = (u.stepX + slackU) * base.width + (v.stepX + slackV) * base.height;
  const double footY = (u.stepY + slackU) * base.width + (v.stepY + slackV) * base.height;
  return std::max(footX, footY) * (1.0 + kRounding) < 1.0;
}

}  // namespace soft::pipeline
