// SPDX-License-Identifier: MIT
#include <cmath>
#include <vector>

#include "halftone.h"
#include "palette.h"
#include "rng.h"
#include "scene.h"

namespace assetgen {

namespace {

// The craft's origin: its rear top corner. The nose points right and dips a little, which
// reads as speed.
constexpr float kOx = 66;
constexpr float kOy = 312;
constexpr float kTiltRadians = 0.045f;
constexpr float kOutline = 3.2f;

const Rgb kHullLight = FromBytes(246, 246, 255);
const Rgb kHullShade = FromBytes(156, 158, 214);
const Rgb kHullDeep = FromBytes(84, 76, 150);
const Rgb kStripe = FromBytes(232, 28, 74);
const Rgb kStripeShade = FromBytes(150, 12, 62);
const Rgb kGlassTop = FromBytes(150, 240, 255);
const Rgb kGlass = FromBytes(40, 170, 240);
const Rgb kGlassDeep = FromBytes(30, 70, 170);
const Rgb kFlameHot = FromBytes(255, 250, 210);

Point Place(Point p) {
  const float c = std::cos(kTiltRadians), s = std::sin(kTiltRadians);
  return {kOx + p.x * c - p.y * s, kOy + p.x * s + p.y * c};
}

std::vector<Point> Shape(std::initializer_list<Point> points) {
  std::vector<Point> placed;
  for (Point p : points) placed.push_back(Place(p));
  return placed;
}

// Height above the craft's own baseline, undoing the tilt, so that shading bands follow it.
float LocalY(float x, float y) {
  const float c = std::cos(kTiltRadians), s = std::sin(kTiltRadians);
  return -(x - kOx) * s + (y - kOy) * c;
}

void FillOutlined(Canvas& canvas, const std::vector<Point>& shape, const Paint& paint) {
  canvas.StrokePolygon(shape, kOutline * 2, kInk);
  canvas.FillPolygon(shape, paint);
}

// Flat cel shading with a comic halftone in the shade band and a solid deep band at the keel.
Paint CelShade(Rgb light, Rgb shade, Rgb deep, float splitY, float deepY) {
  return [=](float x, float y) {
    const float local = LocalY(x, y);
    if (local < splitY) return light;
    if (local >= deepY) return deep;
    const float tone = (local - splitY) / (deepY - splitY);
    return InHalftoneDot(x, y, 5.0f, tone * 0.8f) ? Mix(shade, deep, 0.6f) : shade;
  };
}

void PaintSpeedLines(Canvas& canvas) {
  Rng rng(9001);
  for (int i = 0; i < 40; ++i) {
    const float y = kOy - 30 + rng.Between(0, 120);
    const float end = kOx + rng.Between(20, 160);
    const float length = static_cast<float>(rng.Between(160, 380));
    const float thick = 2.0f + rng.Unit() * 3.5f;
    const Rgb color = i % 3 == 0 ? kNeonCyan : kWhite;
    canvas.FillPolygon({{end - length, y}, {end, y - thick / 2}, {end, y + thick / 2}}, color,
                       0.7f + 0.3f * rng.Unit());
  }
}

void PaintShadowAndGlow(Canvas& canvas) {
  canvas.FillEllipse(kOx + 170, kTrackTop + 22, 160, 9, kInk, 0.55f);
  canvas.FillEllipse(kOx + 170, kTrackTop + 20, 130, 5, kNeonCyan, 0.4f);
}

void PaintExhaust(Canvas& canvas) {
  canvas.FillPolygon(Shape({{14, 24}, {-80, 44}, {-130, 49}, {-80, 56}, {14, 72}}), kGlow, 0.85f);
  canvas.FillPolygon(Shape({{14, 32}, {-56, 46}, {-92, 49}, {-56, 53}, {14, 64}}), kYellow);
  canvas.FillPolygon(Shape({{14, 40}, {-34, 47}, {-52, 49}, {-34, 51}, {14, 57}}), kFlameHot);
}

void PaintThruster(Canvas& canvas) {
  const Point c = Place({14, 48});
  canvas.FillEllipse(c.x, c.y, 12, 22, kInk);
  canvas.FillEllipse(c.x, c.y, 8.5f, 18, kNeonCyan);
  canvas.FillEllipse(c.x + 1, c.y, 4.5f, 12, kWhite);
  canvas.FillEllipse(c.x, c.y, 22, 30, kNeonCyan, 0.2f);
}

void PaintHull(Canvas& canvas) {
  // Tail fin and the far canard, behind the body.
  FillOutlined(canvas, Shape({{10, 30}, {-10, -18}, {26, -18}, {70, 26}}),
               CelShade(kStripe, kStripeShade, kStripeShade, -6, 40));
  FillOutlined(canvas, Shape({{236, 60}, {300, 66}, {326, 80}, {262, 78}}),
               CelShade(kStripe, kStripeShade, kStripeShade, 70, 90));
  // Lower pod with the hover engines.
  FillOutlined(canvas, Shape({{28, 52}, {214, 48}, {270, 62}, {240, 82}, {46, 84}, {18, 72}}),
               CelShade(kHullShade, kHullDeep, kHullDeep, 60, 74));
  // Main body: a long wedge from the tail to a needle nose.
  FillOutlined(
      canvas,
      Shape({{12, 26}, {120, 14}, {240, 18}, {346, 50}, {300, 60}, {214, 66}, {22, 68}, {4, 48}}),
      CelShade(kHullLight, kHullShade, kHullDeep, 36, 60));
  // Racing stripe along the flank, an air intake and the hover pads under the pod.
  canvas.FillPolygon(Shape({{18, 40}, {318, 46}, {326, 51}, {22, 50}}), kStripe);
  canvas.FillPolygon(Shape({{22, 50}, {326, 51}, {312, 55}, {24, 55}}), kStripeShade);
  FillOutlined(canvas, Shape({{150, 58}, {206, 58}, {200, 64}, {146, 64}}),
               [](float, float) { return FromBytes(40, 24, 70); });
  for (float x : {62.0f, 132.0f, 202.0f}) {
    const std::vector<Point> pad = Shape({{x, 82}, {x + 36, 82}, {x + 36, 88}, {x, 88}});
    canvas.FillPolygon(pad, kNeonCyan);
    canvas.FillPolygon(Shape({{x - 6, 88}, {x + 42, 88}, {x + 48, 98}, {x - 12, 98}}), kNeonCyan,
                       0.3f);
  }
  // A hard highlight along the spine.
  canvas.FillPolygon(Shape({{30, 24}, {116, 17}, {112, 21}, {32, 28}}), kWhite);
  canvas.FillPolygon(Shape({{246, 22}, {320, 44}, {312, 44}, {242, 25}}), kWhite);
}

void PaintCanopy(Canvas& canvas) {
  const auto canopy = Shape({{112, 16}, {150, -4}, {210, -5}, {248, 20}});
  canvas.StrokePolygon(canopy, kOutline * 2, kInk);
  canvas.FillPolygon(canopy, [](float x, float y) {
    const float local = LocalY(x, y);
    if (local < 2) return kGlassTop;
    return local < 11 ? kGlass : kGlassDeep;
  });
  // Hard comic reflections on the glass.
  canvas.FillPolygon(Shape({{148, 2}, {166, -1}, {150, 13}, {134, 14}}), kWhite, 0.95f);
  canvas.FillPolygon(Shape({{174, -1}, {182, -1}, {166, 13}, {158, 13}}), kWhite, 0.85f);
}

// The racing number on a yellow disc on the flank.
void PaintDecal(Canvas& canvas) {
  const Point c = Place({92, 33});
  canvas.FillEllipse(c.x, c.y, 13, 10, kInk);
  canvas.FillEllipse(c.x, c.y, 10.5f, 7.5f, kYellow);
  canvas.FillRect(c.x - 6, c.y - 4, c.x - 1, c.y - 2, kInk);
  canvas.FillRect(c.x - 3, c.y - 4, c.x - 1, c.y + 5, kInk);
  canvas.FillRect(c.x + 1, c.y - 4, c.x + 7, c.y - 2, kInk);
  canvas.FillRect(c.x + 5, c.y - 4, c.x + 7, c.y + 5, kInk);
}

void PaintNoseLight(Canvas& canvas) {
  const Point p = Place({330, 48});
  canvas.FillEllipse(p.x, p.y, 7, 5, kNeonPink, 0.4f);
  canvas.FillEllipse(p.x, p.y, 3.5f, 2.5f, kWhite);
}

}  // namespace

void PaintRacer(Canvas& canvas) {
  PaintSpeedLines(canvas);
  PaintShadowAndGlow(canvas);
  PaintExhaust(canvas);
  PaintHull(canvas);
  PaintThruster(canvas);
  PaintCanopy(canvas);
  PaintDecal(canvas);
  PaintNoseLight(canvas);
}

}  // namespace assetgen
