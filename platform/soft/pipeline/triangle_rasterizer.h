// SPDX-License-Identifier: MIT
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

// One edge's limit on the covered columns, row by row, without a division per row: the
// edge test at row py bounds px by floor(m / d), with m growing by a constant each row.
struct EdgeWalk {
  enum Kind { kLowerBound, kUpperBound, kWholeRow } kind = kWholeRow;
  int64_t q = 0, r = 0, d = 1;   // floor(m / d) and the remainder, 0 ≤ r < d
  int64_t stepQ = 0, stepR = 0;  // the per-row change of m, divided the same way
  int64_t m = 0, stepM = 0;      // kWholeRow: the row is inside while m ≥ 0

  void Advance() {
    if (kind == kWholeRow) {
      m += stepM;
      return;
    }
    q += stepQ;
    r += stepR;
    if (r >= d) {
      r -= d;
      ++q;
    }
  }
};

struct TriangleEdges {
  EdgeWalk walk[3];
  int top = 0, bottom = -1;  // rows to visit, inclusive
};

// False when nothing can be drawn (degenerate, non-finite, or no row inside the scissor).
// The walks start at row `top`.
bool SetupTriangle(const float x[3], const float y[3], const Rect& scissor, TriangleEdges& edges);

// The covered pixels of the walks' current row, [begin, end) within the scissor (begin ≥ end
// when none); then moves the walks on to the next row.
inline void NextRowSpan(TriangleEdges& e, const Rect& scissor, int& begin, int& end) {
  int64_t lo = scissor.left;
  int64_t hi = scissor.right - 1;
  for (EdgeWalk& w : e.walk) {
    switch (w.kind) {
      case EdgeWalk::kLowerBound:
        lo = -w.q > lo ? -w.q : lo;
        break;
      case EdgeWalk::kUpperBound:
        hi = w.q < hi ? w.q : hi;
        break;
      default:
        if (w.m < 0) hi = lo - 1;
        break;
    }
    w.Advance();
  }
  begin = static_cast<int>(lo);
  end = static_cast<int>(hi + 1 > lo ? hi + 1 : lo);
}

// Calls span(py, begin, end) for each row with covered pixels.
template <typename SpanFn>
void RasterizeTriangle(const float x[3], const float y[3], const Rect& scissor, SpanFn&& span) {
  TriangleEdges edges;
  if (!SetupTriangle(x, y, scissor, edges)) return;
  for (int py = edges.top; py <= edges.bottom; ++py) {
    int begin, end;
    NextRowSpan(edges, scissor, begin, end);
    if (begin < end) span(py, begin, end);
  }
}

}  // namespace soft::pipeline
