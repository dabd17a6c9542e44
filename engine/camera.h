// SPDX-License-Identifier: MIT
// The perspective camera: created at the origin looking along +z, fitted to the viewport.
#pragma once

#include "engine/engine_state.h"

namespace engine {

// A new active camera with its projection and view on the device; 0 without a device.
Handle CreateCamera();

}  // namespace engine
