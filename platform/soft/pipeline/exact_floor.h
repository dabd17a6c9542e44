// SPDX-License-Identifier: MIT
// floor() to an integer without the library call: on x86-64 without SSE4.1 std::floor is a
// function call, and the sampler and the line walker round several coordinates per pixel.
// Exact (the same integer as static_cast<Int>(std::floor(v))) wherever that cast is defined.
#pragma once

#include <cstdint>

namespace soft::pipeline {

// v must lie within the range of int64_t (and not be NaN).
inline int64_t FloorToInt64(double v) {
  const int64_t i = static_cast<int64_t>(v);  // rounds towards zero
  return i - (static_cast<double>(i) > v ? 1 : 0);
}

// v must lie within the range of int (and not be NaN).
inline int FloorToInt(double v) {
  const int i = static_cast<int>(v);
  return i - (static_cast<double>(i) > v ? 1 : 0);
}

}  // namespace soft::pipeline
