// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

// 8-bit picture, rows from the top, channels interleaved (RGB or RGBA).
struct Image {
  Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(std::size_t(w) * h * c) {}

  uint8_t* At(int x, int y) { return &pixels[(std::size_t(y) * width + x) * channels]; }
  const uint8_t* At(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * channels]; }

  int width;
  int height;
  int channels;
  std::vector<uint8_t> pixels;
};

using Bytes = std::vector<uint8_t>;

}  // namespace assetgen
