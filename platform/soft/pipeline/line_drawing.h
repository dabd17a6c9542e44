// SPDX-License-Identifier: MIT
// Lines and points of 3D primitives (and the edges of wireframe triangles), shaded like
// triangles: depth linear on the screen, attributes perspective-correct along the line.
#pragma once

#include "soft/pipeline/fragment_shading.h"

namespace soft::pipeline {

void DrawScreenLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                    const float* flatColours, bool lastPixel);

// The pixel whose centre is nearest the point.
void DrawScreenPoint(const DrawContext& ctx, const ScreenVertex& v, const float* flatColours);

}  // namespace soft::pipeline
