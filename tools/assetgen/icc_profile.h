// SPDX-License-Identifier: MIT
#pragma once

#include "image.h"

namespace assetgen {

// A small ICC version 2 display profile: sRGB primaries adapted to D50 and a 2.2 gamma curve.
Bytes MakeIccProfile();

}  // namespace assetgen
