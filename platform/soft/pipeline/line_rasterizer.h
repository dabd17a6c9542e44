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

// Calls pixel(px, py, t) with t the position along the line (0 at the start, 1 at the end).
// The pixels do not depend on the direction the line is drawn in; without lastPixel the end
// point's own pixel is left out (D3DRS_LASTPIXEL FALSE).
template <typename PixelFn>
void RasterizeLine(float x0, float y0, float x1, float y1, const PixelRect& scissor, bool lastPixel,
                   PixelFn&& pixel) {
  constexpr double kMaxCoordinate = double{1 << 20};
  const float coords[] = {x0, y0, x1, y1};
  for (float c : coords) {
    if (!std::isfinite(c) || std::fabs(c) > kMaxCoordinate) return;
  }
  if (scissor.Empty()) return;
  const bool xMajor =
      std::fabs(static_cast<double>(x1) - x0) >= std::fabs(static_cast<double>(y1) - y0);
  // Walk from the end with the smaller major coordinate, so either direction gives the same pixels.
  const double ma = xMajor ? x0 : y0, mb = xMajor ? x1 : y1;
  const double na = xMajor ? y0 : x0, nb = xMajor ? y1 : x1;
  const bool reversed = ma > mb || (ma == mb && na > nb);
  const double major0 = reversed ? mb : ma, dMajor = reversed ? ma - mb : mb - ma;
  const double minor0 = reversed ? nb : na, dMinor = reversed ? na - nb : nb - na;
  const int lowLimit = xMajor ? scissor.left : scissor.top;
  const int highLimit = (xMajor ? scissor.right : scissor.bottom) - 1;
  const int first = RoundToPixel(major0);
  const int last = RoundToPixel(major0 + dMajor);
  const int skipped = lastPixel ? first - 1 : (reversed ? first : last);
  for (int m = std::max(first, lowLimit); m <= std::min(last, highLimit); ++m) {
    if (m == skipped) continue;
    const double t = dMajor == 0.0 ? 0.0 : std::clamp((m - major0) / dMajor, 0.0, 1.0);
    const int n = RoundToPixel(minor0 + t * dMinor);
    const int px = xMajor ? m : n;
    const int py = xMajor ? n : m;
    if (px >= scissor.left && px < scissor.right && py >= scissor.top && py < scissor.bottom) {
      pixel(px, py, static_cast<float>(reversed ? 1.0 - t : t));
    }
  }
}

}  // namespace soft::pipeline
