// SPDX-License-Identifier: MIT
#include "soft/pipeline/clipping.h"

#include <utility>

namespace soft::pipeline {
namespace {

// Cuts triangles and segments and tests points by their signed distances to one set of planes,
// which ForEachPlane hands to all three entry points in the same order. A triangle goes through
// the planes one after another, each pass cutting the polygon the last one left. A segment instead
// narrows a parameter range between its original ends and interpolates once, after the last plane.
constexpr float kGuardBand = 4.0f;  // in viewport half-widths
constexpr float kMinW = 1e-5f;      // nothing at or behind the eye reaches the divide

// distance = x·a + y·b + z·c + w·d + e; inside where distance ≥ 0.
struct Plane {
  float a, b, c, d, e;
};

constexpr Plane kNear = {0, 0, 1, 0, 0};
constexpr Plane kFar = {0, 0, -1, 1, 0};
// The guard planes keep |x| and |y| within 4w: at w = 2, x may run from −8 to 8. They alone would
// let x = y = w = 0 through, hence the separate plane for w.
constexpr Plane kAlways[] = {
    {0, 0, 0, 1, -kMinW},      {-1, 0, 0, kGuardBand, 0}, {1, 0, 0, kGuardBand, 0},
    {0, -1, 0, kGuardBand, 0}, {0, 1, 0, kGuardBand, 0},
};

float Distance(const Plane& p, const ClipVertex& v) {
  return p.a * v.pos[0] + p.b * v.pos[1] + p.c * v.pos[2] + p.d * v.pos[3] + p.e;
}

template <typename F>
void ForEachPlane(const ClipSetup& setup, F&& f) {
  if (setup.depthPlanes) {
    f(kNear);
    f(kFar);
  }
  for (const Plane& p : kAlways) f(p);
}

void ClipAgainst(const Plane& plane, int attrCount, ClipPolygon& poly, ClipPolygon& scratch) {
  scratch.count = 0;
  for (int i = 0; i < poly.count; ++i) {
    const ClipVertex& cur = poly.vertices[i];
    const ClipVertex& next = poly.vertices[(i + 1) % poly.count];
    const float dc = Distance(plane, cur);
    const float dn = Distance(plane, next);
    // A plane adds at most one vertex to a convex polygon, so seven planes turn 3 into at most 10,
    // below the array's 16.
    if (dc >= 0 && scratch.count < kMaxClippedVertices) scratch.vertices[scratch.count++] = cur;
    if ((dc >= 0) != (dn >= 0) && scratch.count < kMaxClippedVertices) {
      // Always interpolate from the inside vertex so that shared edges clip identically.
      const bool fromCur = dc >= 0;
      const ClipVertex& in = fromCur ? cur : next;
      const ClipVertex& out = fromCur ? next : cur;
      const float din = fromCur ? dc : dn;
      const float dout = fromCur ? dn : dc;
      // din ≥ 0 and dout < 0, so the divisor is positive: distances 1 and −3 give t = 0.25.
      scratch.vertices[scratch.count++] = LerpVertex(in, out, din / (din - dout), attrCount);
    }
  }
  std::swap(poly, scratch);
  if (poly.count < 3) poly.count = 0;
}

}  // namespace

void ClipTriangle(const ClipSetup& setup, const ClipVertex& a, const ClipVertex& b,
                  const ClipVertex& c, ClipPolygon& out) {
  out.vertices[0] = a;
  out.vertices[1] = b;
  out.vertices[2] = c;
  out.count = 3;
  bool allInside = true;
  ForEachPlane(setup, [&](const Plane& p) {
    allInside = allInside && Distance(p, a) >= 0 && Distance(p, b) >= 0 && Distance(p, c) >= 0;
  });
  // Returning here leaves the three vertices exactly as given, without interpolation.
  if (allInside) return;
  ClipPolygon scratch;
  ForEachPlane(setup, [&](const Plane& p) {
    if (out.count > 0) ClipAgainst(p, setup.attrCount, out, scratch);
  });
}

bool ClipSegment(const ClipSetup& setup, ClipVertex& a, ClipVertex& b) {
  float t0 = 0.0f, t1 = 1.0f;
  bool visible = true;
  ForEachPlane(setup, [&](const Plane& p) {
    const float da = Distance(p, a);
    const float db = Distance(p, b);
    if (da < 0 && db < 0) visible = false;
    if (!visible || (da >= 0 && db >= 0)) return;
    // The signs differ here, so the divisor is not 0; da = −1 and db = 3 put the start at 0.25.
    const float t = da / (da - db);
    if (da < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  });
  // Each end may be inside some planes while the segment still passes outside a corner; then it
  // enters after it has left.
  if (!visible || t0 > t1) return false;
  const ClipVertex start = t0 > 0.0f ? LerpVertex(a, b, t0, setup.attrCount) : a;
  const ClipVertex end = t1 < 1.0f ? LerpVertex(a, b, t1, setup.attrCount) : b;
  a = start;
  b = end;
  return true;
}

bool PointInside(const ClipSetup& setup, const ClipVertex& v) {
  bool inside = true;
  ForEachPlane(setup, [&](const Plane& p) { inside = inside && Distance(p, v) >= 0; });
  return inside;
}

}  // namespace soft::pipeline
