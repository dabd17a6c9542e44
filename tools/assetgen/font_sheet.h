// SPDX-License-Identifier: MIT
#pragma once

#include "image.h"

namespace assetgen {

// The 320 × 48 glyph sheet: codes 32..91 in 16 × 16 cells, 20 to a row, on pure black.
Image PaintFontSheet();

}  // namespace assetgen
