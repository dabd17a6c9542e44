// SPDX-License-Identifier: MIT
// Where ID3DXSprite::Draw puts a quad: the texel at offset (u, v) from the source rectangle's
// top-left corner is the point (u − centre.x + position.x, v − centre.y + position.y,
// position.z − centre.z), transformed by the sprite's matrix. In screen space that is already
// a render-target pixel and a depth; in object space the device's world, view and projection
// transforms and the viewport follow.
#pragma once

#include <d3dx9core.h>

#include "soft/device_state.h"

namespace soft::d3dx {

// Zero unless given: value-initialised, so no library constructor runs for each quad.
struct SpritePlacement {
  D3DXVECTOR3 centre{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
};

// The whole transform from sprite space to render-target pixels and depth for the batch's
// mode: the sprite's matrix alone in screen space.
D3DMATRIX SpriteToTarget(const D3DXMATRIX& sprite, bool objectSpace, const DeviceState& state);

// The quad is drawn at one depth, the one at its middle; the transform's part that mixes
// depth into x and y (a perspective projection) is taken at the middle as well. Every field of
// quad is set.
void PlaceQuad(SpriteQuad& quad, const D3DMATRIX& toTarget, const TextureData* texture,
               const RECT& source, const SpritePlacement& placement, D3DCOLOR colour);

}  // namespace soft::d3dx
