// SPDX-License-Identifier: MIT
// The program's icon on Windows: the same rounded tile as the desktop icons, in the sizes the
// Windows desktop asks for.
#pragma once

#include "image.h"

namespace assetgen {

// An ICO file: 256 × 256 as PNG, the smaller sizes as 32-bit bitmaps with their masks.
Bytes EncodeWindowsIcon();

}  // namespace assetgen
