// SPDX-License-Identifier: MIT
// The 2D layer: screen-space drawing inside the engine's frame — sprites and their draw queue,
// the bitmap-font scroller and the starfield.
#pragma once

#include "engine2d/scroller.h"
#include "engine2d/sprites.h"
#include "engine2d/starfield.h"
