// SPDX-License-Identifier: MIT
// A triangle's attributes as planes over the screen, and what they tell about the texture's
// footprint: the per-pixel level of detail, and a bound on it over the whole triangle.
#pragma once

#include "soft/pipeline/fragment_shading.h"
#include "soft/pipeline/viewport.h"

namespace soft::pipeline {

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

// False for a triangle without area (after snapping) or with non-finite corners.
bool MakePlanes(const ScreenVertex* v[3], int attrCount, TrianglePlanes& planes);

// f.lod of every stage whose sampling depends on it, at pixel (x, y); f.attr must be filled.
void FillLods(const DrawContext& ctx, const TrianglePlanes& p, double x, double y, Fragment& f);

// True when stage 0's level of detail, as FillLods computes it, stays at or below 0 (the
// texture magnified) for every pixel of the triangle with corners xs, ys inside scissor; false
// when that cannot be shown. The bound is nearly tight for a texture stretched along one axis
// without perspective, and looser for others: each texel step is bounded by the sum of its
// parts rather than their hypotenuse, and 1/w by its least value over the triangle's box.
bool Stage0MagnifiedThroughout(const DrawContext& ctx, const TrianglePlanes& p, const float xs[3],
                               const float ys[3]);

}  // namespace soft::pipeline
