// SPDX-License-Identifier: MIT
// The engine's two ways from degrees to radians, each used in its own place.
#pragma once

namespace engine {

// Mesh and camera turns: this factor, not π/180.
constexpr float kDegreesToRadians = 0.017453f;
// Light directions: angle · π / 180 with π in single precision.
constexpr float kLightPi = 3.1415927f;
constexpr float kHalfTurnDegrees = 180.0f;

}  // namespace engine
