// SPDX-License-Identifier: MIT
#include "overlay.h"

namespace assetgen {

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 504;
constexpr uint8_t kDarkAlpha = 72;

// Two see-through rows carry white instead of black; at alpha 0 the colour shows nowhere.
bool IsWhiteRow(int y) {
  return y == 479 || y == 503;
}

}  // namespace

Image PaintOverlay() {
  Image overlay(kWidth, kHeight, 4);
  for (int y = 0; y < kHeight; ++y) {
    const bool dark = y % 2 == 0;
    const uint8_t level = !dark && IsWhiteRow(y) ? 255 : 0;
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = overlay.At(x, y);
      p[0] = p[1] = p[2] = level;
      p[3] = dark ? kDarkAlpha : 0;
    }
  }
  return overlay;
}

}  // namespace assetgen
