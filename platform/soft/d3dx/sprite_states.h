// SPDX-License-Identifier: MIT
// The device states ID3DXSprite::Begin sets, and putting a saved state back at End.
#pragma once

#include <d3d9.h>

#include "soft/device_state.h"

namespace soft::d3dx {

// Render, texture-stage and sampler states for drawing sprites, as the sprite batcher
// documents them; alpha blending and the alpha test (alpha > 0) only with
// D3DXSPRITE_ALPHABLEND. Depth testing and depth writing are left as they are.
void ApplySpriteStates(IDirect3DDevice9* device, DWORD flags);

// World and view identity, projection mapping the viewport's pixels (render-target
// coordinates, y downward) and its depth range to themselves.
void ApplyScreenTransforms(IDirect3DDevice9* device);

// Sets, through the device, every render, sampler and texture-stage state and the world, view
// and projection transforms that differ from the saved copy.
void RestoreState(IDirect3DDevice9* device, const DeviceState& saved);

}  // namespace soft::d3dx
