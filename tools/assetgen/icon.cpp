// SPDX-License-Identifier: MIT
#include "icon.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "scene.h"

namespace assetgen {
namespace {

constexpr int kSupersampling = 2;
// The square of the title picture that the icon shows: the racer, the track under it and the
// skyline behind.
constexpr float kCropLeft = 48;
constexpr float kCropTop = 124;
constexpr float kCropSide = 368;
// Rounded corners, as a share of the icon's side, and the samples per pixel along each axis
// for their soft edge.
constexpr float kCornerShare = 0.18f;
constexpr int kEdgeSamples = 4;

Image PaintScene() {
  Canvas canvas(kPictureWidth, kPictureHeight, kSupersampling);
  PaintSky(canvas);
  PaintSkyline(canvas);
  PaintTrack(canvas);
  PaintRacer(canvas);
  Image scene(kPictureWidth, kPictureHeight, 3);
  scene.pixels = canvas.ToBytes();
  return scene;
}

// How much of the source interval [a, a + 1) lies inside [from, to).
float Overlap(int a, float from, float to) {
  return std::max(0.0f,
                  std::min(static_cast<float>(a + 1), to) - std::max(static_cast<float>(a), from));
}

// Area-weighted average of the crop's pixels under output pixel (x, y).
void Resample(const Image& scene, int size, int x, int y, uint8_t* out) {
  const float step = kCropSide / static_cast<float>(size);
  const float left = kCropLeft + x * step, top = kCropTop + y * step;
  float sum[3] = {0, 0, 0}, weight = 0;
  for (int sy = static_cast<int>(top); sy < static_cast<int>(std::ceil(top + step)); ++sy) {
    const float wy = Overlap(sy, top, top + step);
    for (int sx = static_cast<int>(left); sx < static_cast<int>(std::ceil(left + step)); ++sx) {
      const float w = wy * Overlap(sx, left, left + step);
      const uint8_t* p =
          scene.At(std::clamp(sx, 0, scene.width - 1), std::clamp(sy, 0, scene.height - 1));
      for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
      weight += w;
    }
  }
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::lround(sum[c] / weight));
}

// Share of pixel (x, y) inside the rounded square.
float Coverage(int size, int x, int y) {
  const float radius = kCornerShare * size;
  int inside = 0;
  for (int j = 0; j < kEdgeSamples; ++j) {
    for (int i = 0; i < kEdgeSamples; ++i) {
      const float px = x + (i + 0.5f) / kEdgeSamples, py = y + (j + 0.5f) / kEdgeSamples;
      const float dx = std::max({radius - px, px - (size - radius), 0.0f});
      const float dy = std::max({radius - py, py - (size - radius), 0.0f});
      if (dx * dx + dy * dy <= radius * radius) ++inside;
    }
  }
  return static_cast<float>(inside) / (kEdgeSamples * kEdgeSamples);
}

}  // namespace

Image PaintIcon(int size) {
  const Image scene = PaintScene();
  Image icon(size, size, 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      uint8_t* out = icon.At(x, y);
      Resample(scene, size, x, y, out);
      out[3] = static_cast<uint8_t>(std::lround(255 * Coverage(size, x, y)));
    }
  }
  return icon;
}

}  // namespace assetgen
