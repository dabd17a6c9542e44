// SPDX-License-Identifier: MIT
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Rasterises shapes into a grid of float samples, scale_ per pixel along each axis, and averages
// them to bytes at the end. Rectangles, ellipses, lines and outlines are all reduced to polygons,
// so the FillPolygon that takes a Paint alone decides which samples are covered, and it writes
// them through BlendSample. Each shape blends over what samples_ already holds, so the order of
// calls is the stacking order. Colours use a 0 to 255 float scale and are clamped only in ToBytes.
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb FromBytes(int r, int g, int b) {
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
}

Canvas::Canvas(int width, int height, int scale)
    : width_(width),
      height_(height),
      scale_(scale),
      samples_(static_cast<size_t>(width) * height * scale * scale) {}

// Does no bounds check: FillPolygon clips rows and columns to the grid before calling it.
void Canvas::BlendSample(int sx, int sy, Rgb color, float alpha) {
  Rgb& s = samples_[static_cast<size_t>(sy) * width_ * scale_ + sx];
  s = alpha >= 1.0f ? color : Mix(s, color, alpha);
}

// Even-odd scanline fill at sample centres.
void Canvas::FillPolygon(const std::vector<Point>& points, const Paint& paint, float alpha) {
  if (points.size() < 3) return;
  const int sampleWidth = width_ * scale_;
  const int sampleHeight = height_ * scale_;
  float minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int firstRow = std::max(0, static_cast<int>(std::floor(minY * scale_)));
  const int lastRow = std::min(sampleHeight - 1, static_cast<int>(std::ceil(maxY * scale_)));
  std::vector<float> crossings;
  for (int sy = firstRow; sy <= lastRow; ++sy) {
    const float y = (sy + 0.5f) / scale_;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const Point a = points[i];
      const Point b = points[(i + 1) % points.size()];
      // Counting one end of the edge and not the other means a vertex lying exactly on the
      // scanline is not counted twice where an outline passes through it. It also skips horizontal
      // edges, so the division below never sees a zero height.
      if ((a.y <= y) == (b.y <= y)) continue;
      crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // A sample belongs to the span when its centre is at or right of the left crossing and
      // strictly left of the right one, so shapes sharing an edge don't both paint it. With scale_
      // 3 and crossings at 1 and 2, from is ceil(2.5) = 3 and to is ceil(5.5) - 1 = 5: exactly the
      // three samples of pixel 1.
      const int from = std::max(0, static_cast<int>(std::ceil(crossings[i] * scale_ - 0.5f)));
      const int to = std::min(sampleWidth - 1,
                              static_cast<int>(std::ceil(crossings[i + 1] * scale_ - 0.5f)) - 1);
      for (int sx = from; sx <= to; ++sx) {
        BlendSample(sx, sy, paint((sx + 0.5f) / scale_, y), alpha);
      }
    }
  }
}

void Canvas::FillPolygon(const std::vector<Point>& points, Rgb color, float alpha) {
  FillPolygon(
      points, [color](float, float) { return color; }, alpha);
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Rgb color, float alpha) {
  FillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color, alpha);
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, const Paint& paint, float alpha) {
  FillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, paint, alpha);
}

namespace {

std::vector<Point> EllipsePoints(float cx, float cy, float rx, float ry) {
  // The side count grows with the radii so large curves stay smooth: radii of 20 give 80 sides,
  // while tiny dots still get 24.
  const int steps = std::max(24, static_cast<int>((rx + ry) * 2));
  std::vector<Point> points;
  for (int i = 0; i < steps; ++i) {
    const float a = 6.2831853f * i / steps;
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return points;
}

}  // namespace

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Rgb color, float alpha) {
  FillPolygon(EllipsePoints(cx, cy, rx, ry), color, alpha);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint, float alpha) {
  FillPolygon(EllipsePoints(cx, cy, rx, ry), paint, alpha);
}

void Canvas::StrokeLine(Point a, Point b, float width, Rgb color, float alpha) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A zero-length line has no direction and would divide by zero. StrokePolygon still draws the
  // round join for a repeated point.
  if (length <= 0.0f) return;
  // The line's unit normal scaled to half the width; adding and subtracting it at both ends gives
  // the four corners.
  const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
  FillPolygon(
      {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
      color, alpha);
}

// Round joins keep thick comic outlines free of notches at the corners.
void Canvas::StrokePolygon(const std::vector<Point>& points, float width, Rgb color, float alpha) {
  for (size_t i = 0; i < points.size(); ++i) {
    StrokeLine(points[i], points[(i + 1) % points.size()], width, color, alpha);
    FillEllipse(points[i].x, points[i].y, width / 2, width / 2, color, alpha);
  }
}

Rgb Canvas::Sample(float x, float y) const {
  // Positions outside the picture read the nearest edge sample.
  const int sx = std::clamp(static_cast<int>(x * scale_), 0, width_ * scale_ - 1);
  const int sy = std::clamp(static_cast<int>(y * scale_), 0, height_ * scale_ - 1);
  return samples_[static_cast<size_t>(sy) * width_ * scale_ + sx];
}

std::vector<uint8_t> Canvas::ToBytes() const {
  std::vector<uint8_t> bytes(static_cast<size_t>(width_) * height_ * 3);
  const float weight = 1.0f / (scale_ * scale_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Rgb sum;
      for (int j = 0; j < scale_; ++j) {
        for (int i = 0; i < scale_; ++i) {
          const Rgb& s =
              samples_[static_cast<size_t>(y * scale_ + j) * width_ * scale_ + x * scale_ + i];
          sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b};
        }
      }
      uint8_t* out = &bytes[(static_cast<size_t>(y) * width_ + x) * 3];
      // Clamped before the cast, which would otherwise wrap values above 255.
      out[0] = static_cast<uint8_t>(std::clamp(std::lround(sum.r * weight), 0L, 255L));
      out[1] = static_cast<uint8_t>(std::clamp(std::lround(sum.g * weight), 0L, 255L));
      out[2] = static_cast<uint8_t>(std::clamp(std::lround(sum.b * weight), 0L, 255L));
    }
  }
  return bytes;
}

}  // namespace assetgen
