#include "soft/pipeline/triangle_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace soft::pipeline {
namespace {

// Far beyond the guard band; anything larger is garbage that must not overflow the edge math.
constexpr double kMaxCoordinate = double{1 << 20};

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

bool Snap(float v, int64_t& out) {
  if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
  out = std::llround(static_cast<double>(v) * kSubpixelOne);
  return true;
}

}  // namespace

double ScreenArea(const float x[3], const float y[3]) {
  return (static_cast<double>(x[1]) - x[0]) * (static_cast<double>(y[2]) - y[0]) -
         (static_cast<double>(x[2]) - x[0]) * (static_cast<double>(y[1]) - y[0]);
}

bool SetupTriangle(const float x[3], const float y[3], const PixelRect& scissor,
                   TriangleEdges& e) {
  if (scissor.Empty()) return false;
  for (int i = 0; i < 3; ++i) {
    if (!Snap(x[i], e.x[i]) || !Snap(y[i], e.y[i])) return false;
  }
  const int64_t area = (e.x[1] - e.x[0]) * (e.y[2] - e.y[0]) - (e.x[2] - e.x[0]) * (e.y[1] - e.y[0]);
  if (area == 0) return false;
  if (area < 0) {
    std::swap(e.x[1], e.x[2]);
    std::swap(e.y[1], e.y[2]);
    e.flipped = true;
  }
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    e.dx[i] = e.x[j] - e.x[i];
    e.dy[i] = e.y[j] - e.y[i];
    const bool topLeft = e.dy[i] < 0 || (e.dy[i] == 0 && e.dx[i] > 0);
    e.bias[i] = topLeft ? 0 : 1;
    e.snappedX[i] = static_cast<double>(e.x[i]) / kSubpixelOne;
    e.snappedY[i] = static_cast<double>(e.y[i]) / kSubpixelOne;
  }
  const int64_t minY = std::min({e.y[0], e.y[1], e.y[2]});
  const int64_t maxY = std::max({e.y[0], e.y[1], e.y[2]});
  e.top = static_cast<int>(std::max<int64_t>(CeilDiv(minY, kSubpixelOne), scissor.top));
  e.bottom = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, kSubpixelOne), scissor.bottom - 1));
  return e.top <= e.bottom;
}

void RowSpan(const TriangleEdges& e, int py, const PixelRect& scissor, int& begin, int& end) {
  int64_t lo = scissor.left;
  int64_t hi = scissor.right - 1;
  const int64_t sampleY = static_cast<int64_t>(py) * kSubpixelOne;
  for (int i = 0; i < 3 && lo <= hi; ++i) {
    // E(px) = dx·(py − y) − dy·(px − x), in subpixel units; inside where E ≥ bias.
    const int64_t a = -e.dy[i] * kSubpixelOne;
    const int64_t k = e.dx[i] * (sampleY - e.y[i]) + e.dy[i] * e.x[i];
    if (a > 0) {
      lo = std::max(lo, CeilDiv(e.bias[i] - k, a));
    } else if (a < 0) {
      hi = std::min(hi, FloorDiv(k - e.bias[i], -a));
    } else if (k < e.bias[i]) {
      hi = lo - 1;
    }
  }
  begin = static_cast<int>(lo);
  end = static_cast<int>(std::max(lo, hi + 1));
}

}  // namespace soft::pipeline
