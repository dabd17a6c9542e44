// SPDX-License-Identifier: MIT
// A decoded picture as D3DX works on it before it becomes a texture: 8 bits each of alpha, red,
// green and blue in one 32-bit value (A8R8G8B8 layout: alpha in bits 24–31, blue in 0–7), rows
// top first, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soft::d3dx {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> texels;

  uint32_t& At(int x, int y) { return texels[static_cast<size_t>(y) * width + x]; }
  uint32_t At(int x, int y) const { return texels[static_cast<size_t>(y) * width + x]; }
};

inline Picture MakePicture(int width, int height, uint32_t fill = 0) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.texels.assign(static_cast<size_t>(width) * height, fill);
  return picture;
}

}  // namespace soft::d3dx
