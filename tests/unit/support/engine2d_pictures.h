// SPDX-License-Identifier: MIT
// Small sample pictures for the 2D layer's tests: a painted picture encoded by the same real
// encoders the D3DX tests use (PNG with or without alpha, 24-bit BMP, baseline JPEG).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "support/d3dx_pictures.h"

namespace engine2dtest {

using Bytes = d3dxtest::Bytes;
using d3dxtest::Argb;

// A picture as the encoders take it: texel (x, y) is paint(x, y), A8R8G8B8.
class Picture {
 public:
  Picture(int width, int height, std::function<uint32_t(int, int)> paint)
      : width_(width), height_(height), paint_(std::move(paint)) {}

  Bytes Png() const { return d3dxtest::PngRgba(width_, height_, paint_); }
  // PNG without an alpha channel.
  Bytes OpaquePng() const { return d3dxtest::PngRgb(width_, height_, paint_); }
  Bytes Bmp() const { return d3dxtest::Bmp(width_, height_, paint_); }
  Bytes Jpeg() const { return d3dxtest::Jpeg(width_, height_, paint_); }

 private:
  int width_;
  int height_;
  std::function<uint32_t(int, int)> paint_;
};

inline std::function<uint32_t(int, int)> Solid(uint32_t argb) {
  return [argb](int, int) { return argb; };
}

}  // namespace engine2dtest
