// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>

#include "palette.h"
#include "scene.h"

namespace assetgen {

namespace {

constexpr float kVanishX = 500;

// A synthwave grid on the ground: lines running to the vanishing point and rows that crowd
// toward the horizon.
void PaintGroundGrid(Canvas& canvas) {
  canvas.FillRect(0, kHorizonY, kPictureWidth, kPictureHeight, kGround);
  const float reach = (kTrackTop - kHorizonY) / (kPictureHeight - kHorizonY);
  for (int i = -14; i <= 14; ++i) {
    const float bottomX = kVanishX + i * 110.0f;
    canvas.StrokeLine({kVanishX, kHorizonY}, {kVanishX + (bottomX - kVanishX) * reach, kTrackTop},
                      1.2f, kNeonPink, 0.45f);
  }
  for (int row = 1; row < 9; ++row) {
    const float y = kHorizonY + (kTrackTop - kHorizonY) * (row * row) / 64.0f;
    canvas.StrokeLine({0, y}, {kPictureWidth, y}, 1.0f, kNeonPink, 0.35f);
  }
}

void PaintDeck(Canvas& canvas) {
  // Road surface, seen a little from above, lighter toward its far edge.
  canvas.FillRect(0, kTrackTop, kPictureWidth, kTrackFront, [](float, float y) {
    const float t = (y - kTrackTop) / (kTrackFront - kTrackTop);
    return Mix(FromBytes(92, 58, 120), FromBytes(52, 30, 78), t);
  });
  // Lane dashes that streak with the speed.
  for (float x = -30; x < kPictureWidth; x += 90) {
    canvas.FillPolygon({{x, 412}, {x + 50, 412}, {x + 46, 416}, {x - 4, 416}}, kYellow, 0.8f);
  }
  canvas.FillRect(0, kTrackTop - 3, kPictureWidth, kTrackTop + 1, kNeonCyan);
  canvas.FillRect(0, kTrackTop - 8, kPictureWidth, kTrackTop - 3, kNeonCyan, 0.25f);
  // The front face of the deck with its glowing trim.
  canvas.FillRect(0, kTrackFront, kPictureWidth, kTrackBottom, FromBytes(40, 20, 62));
  canvas.FillRect(0, kTrackFront, kPictureWidth, kTrackFront + 3, kInk);
  canvas.FillRect(0, kTrackFront + 7, kPictureWidth, kTrackFront + 9, kNeonPink, 0.9f);
  canvas.FillRect(0, kTrackBottom - 1, kPictureWidth, kTrackBottom + 2, kInk);
}

// Below the deck the picture fades to deep night so the scroller reads clearly.
void PaintUnderside(Canvas& canvas) {
  canvas.FillRect(0, kTrackBottom + 2, kPictureWidth, kPictureHeight, [](float, float y) {
    const float t = std::clamp((y - kTrackBottom) / (kPictureHeight - kTrackBottom), 0.0f, 1.0f);
    return Mix(FromBytes(30, 16, 50), FromBytes(16, 10, 34), t);
  });
  for (float x = 60; x < kPictureWidth; x += 180) {
    canvas.FillRect(x, kTrackBottom + 2, x + 26, kPictureHeight, FromBytes(24, 13, 42));
    canvas.FillRect(x, kTrackBottom + 2, x + 3, kPictureHeight, FromBytes(44, 24, 70));
  }
}

}  // namespace

void PaintTrack(Canvas& canvas) {
  PaintGroundGrid(canvas);
  PaintDeck(canvas);
  PaintUnderside(canvas);
}

}  // namespace assetgen
