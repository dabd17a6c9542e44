// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "halftone.h"
#include "palette.h"
#include "rng.h"
#include "scene.h"

namespace assetgen {

namespace {

constexpr float kSunX = 812;
constexpr float kSunY = 228;
constexpr float kSunRadius = 92;

// Night at the top, through purple, to a hot orange band at the horizon.
Rgb SkyColor(float y) {
  const float t = std::clamp(y / kHorizonY, 0.0f, 1.0f);
  if (t < 0.45f) return Mix(kNight, kDusk, t / 0.45f);
  if (t < 0.8f) return Mix(kDusk, kGlow, (t - 0.45f) / 0.35f);
  return Mix(kGlow, kHorizon, (t - 0.8f) / 0.2f);
}

// Dots thicken toward the horizon, like a coarse print of the afterglow.
Rgb SkyWithDots(float x, float y) {
  const Rgb base = SkyColor(y);
  const float tone = std::clamp((y - 60.0f) / 280.0f, 0.0f, 1.0f) * 0.6f;
  if (InHalftoneDot(x, y, 7.0f, tone)) return Mix(base, kHorizon, 0.3f);
  return base;
}

// The sun's lower half is cut by gaps that widen toward the horizon.
bool InSunGap(float y) {
  const float below = y - kSunY;
  if (below < 8) return false;
  const float band = std::fmod(below, 18.0f);
  return band < 2.0f + below / 22.0f;
}

void PaintSun(Canvas& canvas) {
  canvas.FillEllipse(kSunX, kSunY, kSunRadius + 26, kSunRadius + 26, kGlow, 0.25f);
  canvas.FillEllipse(kSunX, kSunY, kSunRadius, kSunRadius, [&](float x, float y) {
    const float t = std::clamp((y - (kSunY - kSunRadius)) / (2 * kSunRadius), 0.0f, 1.0f);
    const Rgb sun = Mix(kSunCore, kSunEdge, t);
    return InSunGap(y) ? Mix(canvas.Sample(x, y), kDusk, 0.45f) : sun;
  });
}

// Comic burst: faint rays fanning out from behind the title.
void PaintRays(Canvas& canvas) {
  constexpr int kRays = 28;
  constexpr float kCx = 500, kCy = 56, kReach = 900;
  for (int i = 0; i < kRays; ++i) {
    const float a0 = 6.2831853f * i / kRays, a1 = a0 + 6.2831853f / kRays / 2;
    canvas.FillPolygon({{kCx, kCy},
                        {kCx + kReach * std::cos(a0), kCy + kReach * std::sin(a0)},
                        {kCx + kReach * std::cos(a1), kCy + kReach * std::sin(a1)}},
                       kHorizon, 0.06f);
  }
}

void PaintFirstStars(Canvas& canvas) {
  Rng rng(20261218);
  for (int i = 0; i < 70; ++i) {
    const float x = static_cast<float>(rng.Between(0, kPictureWidth));
    const float y = static_cast<float>(rng.Between(0, 150));
    const float size = 0.6f + rng.Unit() * 0.9f;
    canvas.FillEllipse(x, y, size, size, kWhite, 0.35f + 0.4f * rng.Unit());
  }
}

}  // namespace

void PaintSky(Canvas& canvas) {
  canvas.FillRect(0, 0, kPictureWidth, kHorizonY + 4, SkyWithDots);
  PaintRays(canvas);
  PaintFirstStars(canvas);
  PaintSun(canvas);
}

}  // namespace assetgen
