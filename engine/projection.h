// SPDX-License-Identifier: MIT
// A camera's perspective projection from its field of view and clip distances.
#pragma once

#include "engine/engine_state.h"

namespace engine {

// camera.projection = left-handed perspective, vertical angle fieldOfView, the given aspect.
void BuildProjection(CameraEntity& camera, float aspect);

}  // namespace engine
