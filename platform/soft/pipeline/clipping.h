// SPDX-License-Identifier: MIT
// Clipping in homogeneous space, before the perspective divide: against the near and far planes
// (0 ≤ z ≤ w) while D3DRS_CLIPPING is on, and always against w > 0 and a guard band a few
// viewports wide in x and y. Inside the guard band the rasterizer's viewport scissor does the
// rest, which keeps the original edges (and their fill rule) exact at the screen borders.
#pragma once

#include <array>

#include "soft/pipeline/clip_vertex.h"

namespace soft::pipeline {

constexpr int kMaxClippedVertices = 16;

struct ClipPolygon {
  std::array<ClipVertex, kMaxClippedVertices> vertices;
  int count = 0;
};

struct ClipSetup {
  bool depthPlanes = true;  // near and far
  int attrCount = kTexAttr;
};

// Clips the triangle (a, b, c); the result is a convex polygon of 0 or 3+ vertices.
void ClipTriangle(const ClipSetup& setup, const ClipVertex& a, const ClipVertex& b,
                  const ClipVertex& c, ClipPolygon& out);

// Clips the segment in place; false when nothing of it remains.
bool ClipSegment(const ClipSetup& setup, ClipVertex& a, ClipVertex& b);

// True when the point lies inside every plane.
bool PointInside(const ClipSetup& setup, const ClipVertex& v);

}  // namespace soft::pipeline
