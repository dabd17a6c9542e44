// SPDX-License-Identifier: MIT
// An SDL stream that writes into a growing byte vector, for encoders that write through SDL.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace soft::d3dx {

// The stream appends to (or overwrites within) bytes, which must outlive it. Close it with
// SDL_RWclose.
SDL_RWops* OpenMemoryWriter(std::vector<uint8_t>& bytes);

}  // namespace soft::d3dx
