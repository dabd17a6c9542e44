// SPDX-License-Identifier: MIT
#pragma once

#include "image.h"

namespace assetgen {

// The 1000 × 504 RGBA scanline overlay: even rows black at alpha 72, odd rows see-through.
Image PaintOverlay();

}  // namespace assetgen
