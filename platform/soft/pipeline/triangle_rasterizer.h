// Which pixels a triangle covers: Direct3D 9 samples at pixel centres on integer coordinates
// and fills by the top-left rule (a centre exactly on a top or left edge is inside, on a right
// or bottom edge outside), so triangles that share an edge never both draw a pixel of it.
// Vertices are snapped to 1/256 pixel and the edge tests run in exact integer arithmetic.
#pragma once

#include <cstdint>

#include "soft/pipeline/viewport.h"

namespace soft::pipeline {

constexpr int kSubpixelBits = 8;
constexpr int64_t kSubpixelOne = int64_t{1} << kSubpixelBits;

struct TriangleEdges {
  int64_t dx[3] = {}, dy[3] = {};  // edge i runs from vertex i to vertex (i + 1) % 3
  int64_t x[3] = {}, y[3] = {};    // snapped vertices
  int64_t bias[3] = {};            // 0 on top-left edges, 1 elsewhere
  int top = 0, bottom = -1;        // rows to visit, inclusive
  double snappedX[3] = {}, snappedY[3] = {};
  bool flipped = false;            // vertices 1 and 2 were swapped to make the winding clockwise
};

// Signed area ×2 of the triangle on the screen: positive for clockwise (y grows downward).
double ScreenArea(const float x[3], const float y[3]);

// False when nothing can be drawn (degenerate, non-finite, or no row inside the scissor).
bool SetupTriangle(const float x[3], const float y[3], const PixelRect& scissor,
                   TriangleEdges& edges);

// The covered pixels of row py, [begin, end) within the scissor; begin ≥ end when none.
void RowSpan(const TriangleEdges& edges, int py, const PixelRect& scissor, int& begin, int& end);

// Calls span(py, begin, end) for each row with covered pixels.
template <typename SpanFn>
void RasterizeTriangle(const float x[3], const float y[3], const PixelRect& scissor,
                       SpanFn&& span) {
  TriangleEdges edges;
  if (!SetupTriangle(x, y, scissor, edges)) return;
  for (int py = edges.top; py <= edges.bottom; ++py) {
    int begin, end;
    RowSpan(edges, py, scissor, begin, end);
    if (begin < end) span(py, begin, end);
  }
}

}  // namespace soft::pipeline
