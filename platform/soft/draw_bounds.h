// SPDX-License-Identifier: MIT
// The pixels a recorded item may write, worked out from its inputs without drawing it: the
// viewport within the back buffer, narrowed to the box around the item's vertices on the
// screen when every vertex lies in front of the camera (then the clipped primitives stay
// inside that box). A margin of whole pixels absorbs rounding; anything in doubt is the viewport.
#pragma once

#include "soft/device_state.h"
#include "soft/index_reading.h"
#include "soft/rect.h"

namespace soft {

// The pixels drawing may touch at all: the viewport within a width × height buffer.
Rect ViewportArea(const D3DVIEWPORT9& viewport, int width, int height);

// Vertices first + k·step for k < count (indices, when given, pick them instead).
Rect DrawBounds(const DeviceState& state, int width, int height, const VertexInput& vertices,
                INT baseVertex, const IndexInput* indices, UINT first, UINT count);

Rect SpriteBounds(const DeviceState& state, int width, int height, const SpriteQuad& quad);

}  // namespace soft
