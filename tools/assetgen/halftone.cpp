// SPDX-License-Identifier: MIT
#include "halftone.h"

#include <cmath>

namespace assetgen {

// Turns the point by 45 degrees into units of spacing, so dot centres fall on whole numbers, and
// measures to the nearest one. The square root makes dot area proportional to tone.
bool InHalftoneDot(float x, float y, float spacing, float tone) {
  if (tone <= 0.0f) return false;
  const float u = (x + y) * 0.70710678f / spacing;
  const float v = (x - y) * 0.70710678f / spacing;
  const float du = u - std::round(u);
  const float dv = v - std::round(v);
  const float radius = 0.5f * std::sqrt(tone) * 1.1f;
  return du * du + dv * dv < radius * radius;
}

}  // namespace assetgen
