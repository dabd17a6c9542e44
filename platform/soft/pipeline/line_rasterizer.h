// SPDX-License-Identifier: MIT
// Which pixels a line covers: one pixel per column of an x-major line (per row of a y-major
// one), the one whose centre lies nearest the line, from the rounded start to the rounded end
// inclusive. Deterministic and gap-free, so a wireframe edge shared by two triangles draws the
// same pixels from either side.
#pragma once

#include <algorithm>
#include <cmath>

#include "soft/pipeline/exact_floor.h"
#include "soft/pipeline/viewport.h"

namespace soft::pipeline {

inline int RoundToPixel(double v) {
  return FloorToInt(v + 0.5);
}

// A line's walk along its major axis, set up once for any way of visiting its pixels: the
// major coordinates first…last (within the scissor), minus `skipped`, and for each the position
// t along the line and the minor coordinate as RasterizeLine computes them.
struct LineWalk {
  bool xMajor = true, reversed = false;
  double major0 = 0, dMajor = 0, minor0 = 0, dMinor = 0;
  int first = 0, last = -1, skipped = 0;
  int minorLow = 0, minorEnd = 0;  // the scissor across the major axis, [low, end)

  // Position along the walk (not yet turned for a reversed line).
  double T(int m) const {
    return dMajor == 0.0 ? 0.0 : std::clamp((m - major0) / dMajor, 0.0, 1.0);
  }
  int Minor(double t) const { return RoundToPixel(minor0 + t * dMinor); }
  float LineT(double t) const { return static_cast<float>(reversed ? 1.0 - t : t); }
};

// False when the line has no pixel to visit (non-finite or far-out ends, empty scissor). Always
// inlined: see Blend in pixel_ops.h.
[[gnu::always_inline]] inline bool SetupLine(float x0, float y0, float x1, float y1,
                                             const Rect& scissor, bool lastPixel, LineWalk& w) {
  constexpr double kMaxCoordinate = double{1 << 20};
  const float coords[] = {x0, y0, x1, y1};
  for (float c : coords) {
    if (!std::isfinite(c) || std::fabs(c) > kMaxCoordinate) return false;
  }
  if (scissor.Empty()) return false;
  w.xMajor = std::fabs(static_cast<double>(x1) - x0) >= std::fabs(static_cast<double>(y1) - y0);
  // Walk from the end with the smaller major coordinate, so either direction gives the same pixels.
  const double ma = w.xMajor ? x0 : y0, mb = w.xMajor ? x1 : y1;
  const double na = w.xMajor ? y0 : x0, nb = w.xMajor ? y1 : x1;
  w.reversed = ma > mb || (ma == mb && na > nb);
  w.major0 = w.reversed ? mb : ma;
  w.dMajor = w.reversed ? ma - mb : mb - ma;
  w.minor0 = w.reversed ? nb : na;
  w.dMinor = w.reversed ? na - nb : nb - na;
  const int lowLimit = w.xMajor ? scissor.left : scissor.top;
  const int highLimit = (w.xMajor ? scissor.right : scissor.bottom) - 1;
  const int first = RoundToPixel(w.major0);
  const int last = RoundToPixel(w.major0 + w.dMajor);
  w.skipped = lastPixel ? first - 1 : (w.reversed ? first : last);
  w.first = std::max(first, lowLimit);
  w.last = std::min(last, highLimit);
  w.minorLow = w.xMajor ? scissor.top : scissor.left;
  w.minorEnd = w.xMajor ? scissor.bottom : scissor.right;
  return true;
}

// Calls pixel(px, py, t) with t the position along the line (0 at the start, 1 at the end).
// The pixels do not depend on the direction the line is drawn in; without lastPixel the end
// point's own pixel is left out (D3DRS_LASTPIXEL FALSE).
template <typename PixelFn>
void RasterizeLine(float x0, float y0, float x1, float y1, const Rect& scissor, bool lastPixel,
                   PixelFn&& pixel) {
  LineWalk w;
  if (!SetupLine(x0, y0, x1, y1, scissor, lastPixel, w)) return;
  for (int m = w.first; m <= w.last; ++m) {
    if (m == w.skipped) continue;
    const double t = w.T(m);
    const int n = w.Minor(t);
    if (n >= w.minorLow && n < w.minorEnd) {
      pixel(w.xMajor ? m : n, w.xMajor ? n : m, w.LineT(t));
    }
  }
}

}  // namespace soft::pipeline
