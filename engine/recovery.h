// SPDX-License-Identifier: MIT
// Bringing a lost device back: device memory given up and re-created around a Reset, and the
// state the engine cannot do without (camera, viewport, lights, standing states) re-applied.
#pragma once

namespace engine {

// Runs once for every failed presentation, each time with a 100 ms pause before the Reset.
void RecoverDevice();

}  // namespace engine
