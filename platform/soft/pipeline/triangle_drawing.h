// SPDX-License-Identifier: MIT
// Filling one screen-space triangle: coverage by the top-left rule, depth interpolated
// linearly on the screen, colours and texture coordinates perspective-correct (interpolated
// divided by w, then multiplied back), level of detail from their screen-space derivatives.
#pragma once

#include "soft/pipeline/fragment_shading.h"

namespace soft::pipeline {

void DrawScreenTriangle(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                        const ScreenVertex& c, const float* flatColours);

}  // namespace soft::pipeline
