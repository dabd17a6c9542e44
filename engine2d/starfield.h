// SPDX-License-Identifier: MIT
// The starfield: stars drifting across a rectangle in one common direction, each at the speed
// of its layer, re-entering at a random place on the opposite edge. Each star is drawn as the
// square frame of a frame strip chosen by its layer. Frame strips live in slots 0…99.
#pragma once

#include <cstdint>

namespace engine2d {

// Loads the strip picture into the slot (freeing a strip it held); the frame size is the
// picture's height, 0 when it cannot be loaded. Returns 0.
int32_t LoadFrameStrip(int32_t stripSlot, const void* data, uint32_t size);
// Replaces every star: count stars anywhere in width × height, layers clamped to 1…10, layer 0
// moving at the speed factor; sorted by speed, slow first. Returns 0.
int32_t InitStarfield(int32_t count, int32_t layers, float speedFactor, int32_t left, int32_t top,
                      int32_t width, int32_t height);
// Once per frame: moves and wraps every star and queues it from the strip. Returns 0.
int32_t DrawStarfield(int32_t stripSlot);
// 720 units to a full turn; 0 is rightward, 180 downward. Takes effect at the next draw.
int32_t SetStarfieldDirection(float direction);

}  // namespace engine2d
