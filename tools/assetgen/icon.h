// SPDX-License-Identifier: MIT
#pragma once

#include "image.h"

namespace assetgen {

// The program's icon, RGBA, size × size: the title picture's racer over the city at dusk, cut
// out as a rounded square.
Image PaintIcon(int size);

}  // namespace assetgen
