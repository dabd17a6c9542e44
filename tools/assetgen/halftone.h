// SPDX-License-Identifier: MIT
#pragma once

namespace assetgen {

// Comic-print halftone: whether (x, y) lies inside a dot of a 45° screen with dots `spacing`
// apart whose size grows with tone (0 none, 1 the dots touch).
bool InHalftoneDot(float x, float y, float spacing, float tone);

}  // namespace assetgen
