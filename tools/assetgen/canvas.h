// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

struct Point {
  float x = 0, y = 0;
};

// Linear blend from a (t = 0) to b (t = 1).
Rgb Mix(Rgb a, Rgb b, float t);
Rgb FromBytes(int r, int g, int b);

// A colour chosen per sample from its position in picture pixels.
using Paint = std::function<Rgb(float x, float y)>;

// Floating-point RGB picture drawn at `scale` samples per pixel in each direction, so that edges
// come out anti-aliased when it is reduced to bytes. Coordinates are always in picture pixels.
class Canvas {
 public:
  Canvas(int width, int height, int scale);

  int Width() const { return width_; }
  int Height() const { return height_; }

  void FillPolygon(const std::vector<Point>& points, const Paint& paint, float alpha = 1.0f);
  void FillPolygon(const std::vector<Point>& points, Rgb color, float alpha = 1.0f);
  void FillRect(float x0, float y0, float x1, float y1, Rgb color, float alpha = 1.0f);
  void FillRect(float x0, float y0, float x1, float y1, const Paint& paint, float alpha = 1.0f);
  void FillEllipse(float cx, float cy, float rx, float ry, Rgb color, float alpha = 1.0f);
  void FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint, float alpha = 1.0f);
  void StrokeLine(Point a, Point b, float width, Rgb color, float alpha = 1.0f);
  void StrokePolygon(const std::vector<Point>& points, float width, Rgb color, float alpha = 1.0f);

  // Reads back the colour under a picture position (nearest sample).
  Rgb Sample(float x, float y) const;

  // Box-filters the samples down to 8-bit RGB, row by row from the top.
  std::vector<uint8_t> ToBytes() const;

 private:
  void BlendSample(int sx, int sy, Rgb color, float alpha);

  int width_;
  int height_;
  int scale_;
  std::vector<Rgb> samples_;
};

}  // namespace assetgen
