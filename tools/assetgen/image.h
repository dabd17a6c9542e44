#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// 8-bit picture, rows from the top, channels interleaved (RGB or RGBA).
struct Image {
  Image(int w, int h, int c) : width(w), height(h), channels(c), pixels(size_t(w) * h * c) {}

  uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * channels]; }
  const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * channels]; }

  int width;
  int height;
  int channels;
  std::vector<uint8_t> pixels;
};

using Bytes = std::vector<uint8_t>;

}  // namespace assetgen
