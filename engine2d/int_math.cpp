// SPDX-License-Identifier: MIT
#include "engine2d/int_math.h"

#include <cmath>
#include <limits>

namespace engine2d {
namespace {

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
// 2^31 exactly: the first float above the int32 range.
constexpr float kBeyondHighest = 2147483648.0f;

// The tests come before the cast because converting NaN or an out-of-range float to an integer is
// undefined. The lower bound, -2^31, is exact as a float, so it passes and casts directly.
int32_t FloatToInt32(float whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kBeyondHighest) return kHighest;
  if (whole < static_cast<float>(kLowest)) return kLowest;
  return static_cast<int32_t>(whole);
}

}  // namespace

int32_t ClampToInt32(int64_t value) {
  if (value < kLowest) return kLowest;
  if (value > kHighest) return kHighest;
  return static_cast<int32_t>(value);
}

// In the default mode 2.5 gives 2 and 3.5 gives 4.
int32_t RoundToNearest(float value) {
  return FloatToInt32(std::nearbyint(value));
}

int32_t TruncateToInt(float value) {
  return FloatToInt32(std::trunc(value));
}

}  // namespace engine2d
