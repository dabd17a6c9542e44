// SPDX-License-Identifier: MIT
// The viewport: where clip space lands on the render target, and the rectangle of pixels that
// drawing may touch (the viewport clipped to the target).
#pragma once

#include "soft/device_state.h"
#include "soft/pipeline/clip_vertex.h"

namespace soft::pipeline {

struct Viewport {
  float x = 0, y = 0, width = 0, height = 0, minZ = 0, maxZ = 1;
  Rect scissor;
};

Viewport MakeViewport(const DeviceState& state, const RenderTarget& target);

// A vertex on the screen: pixel position, depth 0…1, 1/w, and its attributes divided by w so
// that they interpolate linearly in screen space.
struct ScreenVertex {
  float x = 0, y = 0, z = 0, rhw = 1;
  float attr[kMaxAttrs] = {};
};

// Perspective divide and viewport mapping; pretransformed vertices keep their own z.
ScreenVertex ToScreen(const Viewport& vp, const ClipVertex& v, int attrCount, bool pretransformed);

}  // namespace soft::pipeline
