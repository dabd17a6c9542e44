// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace assetgen {

// A fixed-seed generator, so that every run paints the same picture.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed) {}

  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // Uniform in [low, high].
  int Between(int low, int high) { return low + static_cast<int>(Next() % (high - low + 1)); }
  float Unit() { return (Next() & 0xFFFF) / 65535.0f; }

 private:
  uint32_t state_;
};

}  // namespace assetgen
