// SPDX-License-Identifier: MIT
#include "star_strip.h"

#include <array>
#include <cmath>

namespace assetgen {

namespace {

constexpr int kFrame = 16;
constexpr int kFrames = 8;

using Color = std::array<uint8_t, 3>;
constexpr Color kDeep = {0, 51, 153};
constexpr Color kBlue = {0, 102, 204};
constexpr Color kBright = {51, 153, 255};
constexpr Color kGloss = {153, 204, 255};

void Put(Image& strip, int frame, int x, int y, Color c) {
  uint8_t* pixel = strip.At(frame * kFrame + x, y);
  pixel[0] = c[0];
  pixel[1] = c[1];
  pixel[2] = c[2];
}

// Lit from the upper left: the rim is brightest there and deepest at the lower right.
Color RimShade(float dx, float dy) {
  const float light = -(dx + dy) / std::sqrt(2 * (dx * dx + dy * dy) + 1e-6f);
  if (light > 0.55f) return kGloss;
  if (light > 0.0f) return kBright;
  if (light > -0.6f) return kBlue;
  return kDeep;
}

// Small bubble with a cross: 9 × 9 around (8, 7).
void PaintSmallRing(Image& strip, int frame) {
  constexpr int cx = 8, cy = 7;
  for (int y = 0; y < kFrame; ++y) {
    for (int x = 0; x < kFrame; ++x) {
      const float dx = float(x - cx), dy = float(y - cy);
      const float d = std::sqrt(dx * dx + dy * dy);
      if (std::fabs(d - 4.0f) < 0.6f) Put(strip, frame, x, y, RimShade(dx, dy));
    }
  }
  for (int i = -2; i <= 2; ++i) {
    Put(strip, frame, cx + i, cy, i == 0 ? kGloss : kBlue);
    Put(strip, frame, cx, cy + i, i == 0 ? kGloss : kBlue);
  }
}

// Large glossy bubble: 15 × 15 with its left edge at `left`, a sparkle in the upper left.
void PaintLargeRing(Image& strip, int frame, int left) {
  const int cx = left + 7, cy = 7;
  for (int y = 0; y < kFrame; ++y) {
    for (int x = 0; x < kFrame; ++x) {
      const float dx = float(x - cx), dy = float(y - cy);
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d <= 7.4f && d >= 6.0f) {
        Put(strip, frame, x, y, RimShade(dx, dy));
      } else if (d < 6.0f && d >= 5.0f && dx + dy > 2.0f) {
        Put(strip, frame, x, y, kDeep);  // the inner shadow that makes it round
      }
    }
  }
  const int sx = cx - 3, sy = cy - 3;
  Put(strip, frame, sx, sy, kGloss);
  Put(strip, frame, sx + 1, sy, kBright);
  Put(strip, frame, sx, sy + 1, kBright);
  Put(strip, frame, sx - 1, sy, kBlue);
  Put(strip, frame, sx, sy - 1, kBlue);
  Put(strip, frame, cx + 3, cy + 2, kBlue);
}

// Four-pixel diamond in the 3 × 3 square at (7, 6).
void PaintDot(Image& strip, int frame) {
  Put(strip, frame, 8, 6, kGloss);
  Put(strip, frame, 7, 7, kBright);
  Put(strip, frame, 9, 7, kBlue);
  Put(strip, frame, 8, 8, kBlue);
}

}  // namespace

Image PaintStarStrip() {
  Image strip(kFrame * kFrames, kFrame, 3);
  for (int frame : {0, 3, 6}) PaintSmallRing(strip, frame);
  PaintLargeRing(strip, 1, 0);
  for (int frame : {4, 7}) PaintLargeRing(strip, frame, 1);
  for (int frame : {2, 5}) PaintDot(strip, frame);
  return strip;
}

}  // namespace assetgen
