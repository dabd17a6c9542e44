// SPDX-License-Identifier: MIT
#pragma once

#include "image.h"

namespace assetgen {

// The 128 × 16 strip of eight bubble frames, on pure black.
Image PaintStarStrip();

}  // namespace assetgen
