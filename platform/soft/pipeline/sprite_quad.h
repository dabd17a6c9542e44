// The two ways a sprite quad is drawn (DrawSpriteQuad picks): the exact texel copy, and the
// general path that rasterizes the transformed quad and samples it. Both are visible here so
// that tests can hold them against each other.
#pragma once

#include "soft/device_state.h"

namespace soft::pipeline {

// Draws the quad by copying texels if it qualifies (scale ±1, no rotation, whole-pixel corner,
// source inside the texture); false if it does not qualify and nothing was drawn.
bool DrawSpriteTexelCopy(const DeviceState& state, const RenderTarget& target,
                         const SpriteQuad& quad);

// Draws any quad by rasterization and sampling under sampler 0's states.
void DrawSpriteSampled(const DeviceState& state, const RenderTarget& target,
                       const SpriteQuad& quad);

}  // namespace soft::pipeline
