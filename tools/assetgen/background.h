// SPDX-License-Identifier: MIT
#pragma once

#include "image.h"

namespace assetgen {

// The 1000 × 504 title picture, RGB, with no channel below `floor` so no pixel is pure black.
struct DarkestColor {
  uint8_t r = 8, g = 6, b = 20;
};

Image PaintBackground(DarkestColor floor);

}  // namespace assetgen
