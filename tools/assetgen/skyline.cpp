// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "rng.h"
#include "scene.h"

namespace assetgen {

namespace {

// Paints two rows of towers on the horizon: the far row, a translucent haze, then the near row, so
// that the haze veils only the far one. Each row walks from left to right with its own fixed-seed
// generator, which also decides crowns and windows, so adding or reordering a draw changes the
// towers that follow. kSunX repeats the sky's sun position and must move with it.
constexpr float kSunX = 812;

struct Building {
  float left, right, top;
};

// Some towers get a stepped crown or a mast with a warning light.
void PaintCrown(Canvas& canvas, const Building& b, Rgb color, Rng& rng) {
  const float width = b.right - b.left;
  // Kind 3 leaves the roof flat. The other crowns reach one pixel below the roof line, so no seam
  // shows.
  const int kind = rng.Between(0, 3);
  if (kind == 0) {
    canvas.FillRect(b.left + width * 0.2f, b.top - 10, b.right - width * 0.2f, b.top + 1, color);
  } else if (kind == 1) {
    const float mastX = b.left + width / 2;
    canvas.FillRect(mastX - 1, b.top - 26, mastX + 1, b.top + 1, color);
    canvas.FillEllipse(mastX, b.top - 27, 2.2f, 2.2f, kNeonPink);
    canvas.FillEllipse(mastX, b.top - 27, 6, 6, kNeonPink, 0.25f);
  } else if (kind == 2) {
    canvas.FillPolygon(
        {{b.left, b.top + 1}, {b.left + width / 2, b.top - 14}, {b.right, b.top + 1}}, color);
  }
}

void PaintWindows(Canvas& canvas, const Building& b, Rng& rng) {
  const float step = 7;
  for (float y = b.top + 8; y < kHorizonY - 6; y += step + 2) {
    // The margins keep windows clear of the three-pixel rim on either side.
    for (float x = b.left + 5; x + 4 < b.right - 4; x += step) {
      // Six of ten values leave the window dark, at a cost of one draw; a lit window takes two
      // more.
      if (rng.Between(0, 9) < 6) continue;
      const Rgb lit = rng.Between(0, 4) == 0 ? kWindowCool : kWindowWarm;
      canvas.FillRect(x, y, x + 3, y + 4, lit, 0.55f + 0.4f * rng.Unit());
    }
  }
}

// The side that faces the setting sun catches a hard band of light, cel-style.
void PaintRim(Canvas& canvas, const Building& b) {
  constexpr float kRim = 3;
  const bool sunOnRight = (b.left + b.right) / 2 < kSunX;
  const float x0 = sunOnRight ? b.right - kRim : b.left;
  canvas.FillRect(x0, b.top, x0 + kRim, kHorizonY, kRimLight, 0.75f);
}

void PaintFarCity(Canvas& canvas) {
  Rng rng(4242);
  for (float x = -10; x < kPictureWidth;) {
    const float width = static_cast<float>(rng.Between(22, 58));
    const float top = kHorizonY - rng.Between(40, 125);
    const Building b{x, x + width, top};
    canvas.FillRect(b.left, b.top, b.right, kHorizonY + 2, kFarCity);
    PaintCrown(canvas, b, kFarCity, rng);
    // A negative step overlaps neighbours into a closed row. The narrowest tower is 22 wide, so x
    // still advances by at least 16.
    x += width + rng.Between(-6, 4);
  }
}

void PaintNearCity(Canvas& canvas) {
  Rng rng(777);
  for (float x = -20; x < kPictureWidth;) {
    const float width = static_cast<float>(rng.Between(34, 78));
    const float top = kHorizonY - rng.Between(30, 150);
    const Building b{x, x + width, top};
    canvas.FillRect(b.left, b.top, b.right, kHorizonY + 2, kNearCity);
    PaintCrown(canvas, b, kNearCity, rng);
    PaintRim(canvas, b);
    PaintWindows(canvas, b, rng);
    x += width + rng.Between(6, 30);
  }
}

}  // namespace

void PaintSkyline(Canvas& canvas) {
  PaintFarCity(canvas);
  // Haze between the two rows of towers.
  canvas.FillRect(
      0, kHorizonY - 70, kPictureWidth, kHorizonY + 2,
      [](float, float y) {
        return Mix(kDusk, kGlow, std::clamp((y - (kHorizonY - 70)) / 70.0f, 0.0f, 1.0f));
      },
      0.35f);
  PaintNearCity(canvas);
}

}  // namespace assetgen
