// SPDX-License-Identifier: MIT
#include <vector>

#include "palette.h"
#include "scene.h"

namespace assetgen {

namespace {

// A rival craft far ahead, small against the glowing horizon.
constexpr float kRx = 604;
constexpr float kRy = 362;

const Rgb kRivalHull = FromBytes(255, 90, 170);
const Rgb kRivalShade = FromBytes(170, 30, 120);

// Shifts offsets given relative to the craft onto the canvas, so {18, -2} lands at (622, 360).
// Moving the craft takes only a change of kRx and kRy.
std::vector<Point> At(std::initializer_list<Point> points) {
  std::vector<Point> placed;
  for (Point p : points) placed.push_back({kRx + p.x, kRy + p.y});
  return placed;
}

}  // namespace

void PaintRival(Canvas& canvas) {
  for (float dy : {4.0f, 9.0f, 13.0f}) {
    canvas.FillPolygon(At({{-110, dy}, {0, dy - 1.5f}, {0, dy + 1.5f}}), kNeonCyan, 0.6f);
  }
  const auto hull = At({{0, 4}, {18, -2}, {40, 0}, {64, 10}, {40, 16}, {4, 16}});
  // Inked before the fills, so that they cover whatever ink falls inside the hull.
  canvas.StrokePolygon(hull, 3.5f, kInk);
  // The hull spans y 360 to 378 and turns to shade at 371.
  canvas.FillPolygon(hull, [](float, float y) { return y < kRy + 9 ? kRivalHull : kRivalShade; });
  canvas.FillPolygon(At({{20, 0}, {30, -5}, {42, 1}}), kNeonCyan);
  canvas.FillEllipse(kRx + 1, kRy + 10, 3, 5, kYellow);
  canvas.FillEllipse(kRx + 32, kRy + 24, 34, 3, kInk, 0.5f);
}

}  // namespace assetgen
