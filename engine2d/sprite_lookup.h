// SPDX-License-Identifier: MIT
// Handle lookups of the 2D layer: a linear search of the engine's lists, nullptr when the handle
// names no record of that kind. Pointers are valid until the list next changes.
#pragma once

#include "engine/engine_state.h"

namespace engine2d {

engine::Sprite* FindSprite(engine::Handle sprite);
engine::Texture* FindTexture(engine::Handle texture);

}  // namespace engine2d
