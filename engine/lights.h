// SPDX-License-Identifier: MIT
// Fixed-function lights, registered and enabled on the device under numbers 1, 2, …
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace engine {

// lightType 1 directional, 2 point, 3 spot; anything else directional. 0 without a device.
Handle CreateLight(int32_t lightType);

}  // namespace engine
