// SPDX-License-Identifier: MIT
#include "background.h"

#include <algorithm>

#include "canvas.h"
#include "scene.h"

namespace assetgen {

namespace {

// Samples per pixel in each direction: enough for smooth outlines, while the 3-pixel legend
// blocks stay crisp.
constexpr int kSupersampling = 3;

void RaiseToFloor(Image& picture, DarkestColor floor) {
  for (size_t i = 0; i + 2 < picture.pixels.size(); i += 3) {
    picture.pixels[i] = std::max(picture.pixels[i], floor.r);
    picture.pixels[i + 1] = std::max(picture.pixels[i + 1], floor.g);
    picture.pixels[i + 2] = std::max(picture.pixels[i + 2], floor.b);
  }
}

}  // namespace

Image PaintBackground(DarkestColor floor) {
  Canvas canvas(kPictureWidth, kPictureHeight, kSupersampling);
  PaintSky(canvas);
  PaintSkyline(canvas);
  PaintTrack(canvas);
  PaintRival(canvas);
  PaintRacer(canvas);
  PaintLogo(canvas);
  PaintLegend(canvas);
  PaintBadge(canvas);
  Image picture(kPictureWidth, kPictureHeight, 3);
  picture.pixels = canvas.ToBytes();
  RaiseToFloor(picture, floor);
  return picture;
}

}  // namespace assetgen
