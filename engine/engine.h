// SPDX-License-Identifier: MIT
// The render engine's public operations, for the launcher and the 2D layer.
#pragma once

#include "engine/camera.h"
#include "engine/engine_init.h"
#include "engine/engine_state.h"
#include "engine/entities.h"
#include "engine/graphics.h"
#include "engine/keyboard.h"
#include "engine/lights.h"
#include "engine/meshes.h"
#include "engine/recovery.h"
#include "engine/textures.h"
