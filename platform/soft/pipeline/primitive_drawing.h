// SPDX-License-Identifier: MIT
// One primitive from clip-space vertices to pixels: clipping, culling by screen winding, the
// fill mode (solid, wireframe edges, points), and flat or Gouraud colours.
#pragma once

#include "soft/pipeline/draw_context.h"

namespace soft::pipeline {

// reversed: the triangle's vertices are in the opposite of their drawing order (odd
// triangles of a strip), which flips its winding for culling.
void DrawTriangle(const DrawContext& ctx, const ClipVertex& a, const ClipVertex& b,
                  const ClipVertex& c, bool reversed);
void DrawLine(const DrawContext& ctx, const ClipVertex& a, const ClipVertex& b);
void DrawPoint(const DrawContext& ctx, const ClipVertex& v);

}  // namespace soft::pipeline
