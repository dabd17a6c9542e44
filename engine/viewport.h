// SPDX-License-Identifier: MIT
// The engine's viewport record (right and bottom exclusive) and the device's D3DVIEWPORT9.
#pragma once

#include <d3d9.h>

#include "engine/engine_state.h"

namespace engine {

D3DVIEWPORT9 ToDeviceViewport(const Viewport& viewport);
Viewport FromDeviceViewport(const D3DVIEWPORT9& viewport);

// Takes the device's viewport into the engine's and recomputes the screen size from it.
void ReadDeviceViewport();
// screenWidth and screenHeight from the engine's viewport as it stands.
void RecomputeScreenSize();
// Hands the engine's viewport to the device; the device's answer.
HRESULT HandViewportToDevice();

}  // namespace engine
