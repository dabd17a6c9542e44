// SPDX-License-Identifier: MIT
#include "soft/pipeline/triangle_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace soft::pipeline {
namespace {

// Far beyond the guard band; anything larger is garbage that must not overflow the edge math.
constexpr double kMaxCoordinate = double{1 << 20};

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) {
  return -FloorDiv(-a, b);
}

bool Snap(float v, int64_t& out) {
  if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
  out = std::llround(static_cast<double>(v) * kSubpixelOne);
  return true;
}

}  // namespace

bool SetupTriangle(const float x[3], const float y[3], const Rect& scissor, TriangleEdges& e) {
  if (scissor.Empty()) return false;
  int64_t vx[3], vy[3];
  for (int i = 0; i < 3; ++i) {
    if (!Snap(x[i], vx[i]) || !Snap(y[i], vy[i])) return false;
  }
  const int64_t area = (vx[1] - vx[0]) * (vy[2] - vy[0]) - (vx[2] - vx[0]) * (vy[1] - vy[0]);
  if (area == 0) return false;
  if (area < 0) {
    std::swap(vx[1], vx[2]);
    std::swap(vy[1], vy[2]);
  }
  const int64_t minY = std::min({vy[0], vy[1], vy[2]});
  const int64_t maxY = std::max({vy[0], vy[1], vy[2]});
  e.top = static_cast<int>(std::max<int64_t>(CeilDiv(minY, kSubpixelOne), scissor.top));
  e.bottom = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, kSubpixelOne), scissor.bottom - 1));
  if (e.top > e.bottom) return false;
  const int64_t sampleY = static_cast<int64_t>(e.top) * kSubpixelOne;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const int64_t dx = vx[j] - vx[i];
    const int64_t dy = vy[j] - vy[i];
    // A centre exactly on a top or left edge is inside; on any other edge outside.
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    const int64_t bias = topLeft ? 0 : 1;
    // Edge function E(px) = dx·(py − y) − dy·(px − x) = a·px + k, in subpixel units; inside
    // where E ≥ bias. With m = k − bias: px ≥ −floor(m / a) for a > 0, px ≤ floor(m / −a) for a <
    // 0.
    const int64_t a = -dy * kSubpixelOne;
    const int64_t m = dx * (sampleY - vy[i]) + dy * vx[i] - bias;
    const int64_t stepM = dx * kSubpixelOne;
    EdgeWalk& w = e.walk[i];
    if (a == 0) {
      w.kind = EdgeWalk::kWholeRow;
      w.m = m;
      w.stepM = stepM;
      continue;
    }
    w.kind = a > 0 ? EdgeWalk::kLowerBound : EdgeWalk::kUpperBound;
    w.d = a > 0 ? a : -a;
    w.q = FloorDiv(m, w.d);
    w.r = m - w.q * w.d;
    w.stepQ = FloorDiv(stepM, w.d);
    w.stepR = stepM - w.stepQ * w.d;
  }
  return true;
}

}  // namespace soft::pipeline
