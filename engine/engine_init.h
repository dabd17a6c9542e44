// SPDX-License-Identifier: MIT
// The engine's numbered slot tables and the star list.
#pragma once

#include <cstdint>

namespace engine {

// Gives every slot table its full capacity, all slots empty, and empties the star list. Needs no
// device; a second call empties every slot again. Always 0.
int32_t InitEngine();

}  // namespace engine
