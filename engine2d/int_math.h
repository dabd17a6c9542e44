// SPDX-License-Identifier: MIT
// Conversions between the 2D layer's floats and its 32-bit integers that stay defined for
// every input: values beyond the 32-bit range saturate instead of wrapping or trapping.
#pragma once

#include <cstdint>

namespace engine2d {

int32_t ClampToInt32(int64_t value);

// Nearest integer, ties to even (the default rounding mode).
int32_t RoundToNearest(float value);

// Toward zero.
int32_t TruncateToInt(float value);

}  // namespace engine2d
