// SPDX-License-Identifier: MIT
// The two ways a sprite quad is drawn (DrawSpriteQuad picks): the exact texel copy, and the
// general path that rasterizes the transformed quad and samples it. Both are visible here so
// that tests can hold them against each other.
#pragma once

#include "soft/device_state.h"
#include "soft/pipeline/pixel_ops.h"
#include "soft/pipeline/viewport.h"

namespace soft::pipeline {

// What every quad drawn under one state into one target shares, worked out once for a run of
// them: the pixels they may touch and the pixel operations. Valid while neither changes.
struct SpriteTargetSetup {
  Rect scissor;
  PixelOps ops;
};

SpriteTargetSetup MakeSpriteTargetSetup(const DeviceState& state, const RenderTarget& target);

// DrawSpriteTexelCopy, else DrawSpriteSampled, under a setup made for this state and target.
void DrawSpriteQuad(const SpriteTargetSetup& setup, const DeviceState& state,
                    const RenderTarget& target, const SpriteQuad& quad);

// Draws the quad by copying texels if it qualifies (scale ±1, no rotation, whole-pixel corner,
// source inside the texture); false if it does not qualify and nothing was drawn.
bool DrawSpriteTexelCopy(const DeviceState& state, const RenderTarget& target,
                         const SpriteQuad& quad);

// Draws any quad by rasterization and sampling under sampler 0's states.
void DrawSpriteSampled(const DeviceState& state, const RenderTarget& target,
                       const SpriteQuad& quad);

}  // namespace soft::pipeline
