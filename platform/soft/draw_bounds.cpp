// SPDX-License-Identifier: MIT
#include "soft/draw_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "soft/pipeline/exact_floor.h"

namespace soft {
namespace {

// Whole pixels around the box of the vertices: a pixel whose centre is inside a primitive,
// a line's rounded end or a point's rounded position lies within one of them; the rest is
// room for the pipeline's float arithmetic differing from this one's.
constexpr double kMargin = 1.0;
// Nearer the camera plane than this the screen position amplifies rounding without bound.
constexpr double kMinimumW = 1e-4;
// Screen positions beyond this are beyond what the rasterizer accepts anyway.
constexpr double kMaxPosition = double{1 << 20};

struct Box {
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  bool valid = true;

  void Add(double x, double y) {
    // Written as a negated comparison so that NaN fails too. The limit also keeps the conversions
    // to int in Within in range.
    if (!(std::fabs(x) < kMaxPosition) || !(std::fabs(y) < kMaxPosition)) {
      valid = false;
      return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }

  Rect Within(const Rect& area) const {
    if (!valid) return area;
    if (left > right) return Rect{area.left, area.top, area.left, area.top};
    // Within ±(kMaxPosition + kMargin): inside int's range.
    const Rect box{pipeline::FloorToInt(left - kMargin), pipeline::FloorToInt(top - kMargin),
                   pipeline::FloorToInt(right + kMargin) + 1,
                   pipeline::FloorToInt(bottom + kMargin) + 1};
    return Intersect(box, area);
  }
};

using Matrix = double[4][4];

// out must not be the same array as b, whose elements are still being read while out is written.
void Multiply(const D3DMATRIX& a, const Matrix& b, Matrix& out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += static_cast<double>(a.m[r][k]) * b[k][c];
      out[r][c] = sum;
    }
}

// world · view · projection, for row vectors as Direct3D multiplies them.
void WorldViewProjection(const DeviceState& state, Matrix& out) {
  Matrix projection, viewProjection;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) projection[r][c] = state.projection.m[r][c];
  Multiply(state.view, projection, viewProjection);
  Multiply(state.world, viewProjection, out);
}

// Turns vertices into screen positions. It holds a reference to the vertex input, which must
// outlive it, and works out the matrix once for all vertices.
class VertexPlacer {
 public:
  VertexPlacer(const DeviceState& state, const VertexInput& vertices) : vertices_(vertices) {
    const DWORD position = vertices.fvf & D3DFVF_POSITION_MASK;
    pretransformed_ = position == D3DFVF_XYZRHW;
    // The stride must cover the floats that Add copies: 16 bytes with RHW, 12 without. Other
    // position formats, such as those with blend weights, are not known, and DrawBounds then
    // settles for the viewport.
    known_ = (pretransformed_ || position == D3DFVF_XYZ) &&
             vertices.stride >= (pretransformed_ ? 4 : 3) * sizeof(float);
    if (!pretransformed_) WorldViewProjection(state, matrix_);
    const D3DVIEWPORT9& v = state.viewport;
    x_ = v.X;
    y_ = v.Y;
    width_ = v.Width;
    height_ = v.Height;
  }

  bool Known() const { return known_; }

  // Adds vertex `index` to the box; vertices that are not there draw nothing.
  void Add(int64_t index, Box& box) const {
    if (index < 0 || index >= static_cast<int64_t>(vertices_.count)) return;
    float p[4] = {0, 0, 0, 1};
    // Copied bytewise since the vertex data need not be aligned for floats. Without RHW only three
    // floats are read and p[3] is not used.
    std::memcpy(p, vertices_.data + static_cast<size_t>(index) * vertices_.stride,
                (pretransformed_ ? 4 : 3) * sizeof(float));
    // These positions are already in pixels, so neither the matrix nor the viewport's offset
    // applies.
    if (pretransformed_) {
      box.Add(p[0], p[1]);
      return;
    }
    double clip[4];
    for (int c = 0; c < 4; ++c)
      clip[c] = p[0] * matrix_[0][c] + p[1] * matrix_[1][c] + p[2] * matrix_[2][c] + matrix_[3][c];
    // Clipping a primitive that reaches behind the camera makes new corners that can lie far
    // outside the box of its vertices, so a single such vertex spoils the box. NaN lands here too.
    if (!(clip[3] > kMinimumW)) {
      box.valid = false;
      return;
    }
    // Maps −1…1 to the viewport, with y turned over because rows count downwards. In a 640 × 480
    // viewport at the origin, x/w = 0.5 and y/w = 0.5 give (480, 120).
    box.Add(x_ + (clip[0] / clip[3] + 1.0) * 0.5 * width_,
            y_ + (1.0 - clip[1] / clip[3]) * 0.5 * height_);
  }

 private:
  const VertexInput& vertices_;
  Matrix matrix_{};
  bool pretransformed_ = false;
  bool known_ = false;
  double x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

}  // namespace

Rect ViewportArea(const D3DVIEWPORT9& v, int width, int height) {
  const int64_t x0 = std::min<int64_t>(v.X, width);
  const int64_t y0 = std::min<int64_t>(v.Y, height);
  return Rect{static_cast<int>(x0), static_cast<int>(y0),
              static_cast<int>(std::min<int64_t>(x0 + v.Width, width)),
              static_cast<int>(std::min<int64_t>(y0 + v.Height, height))};
}

Rect DrawBounds(const DeviceState& state, int width, int height, const VertexInput& vertices,
                INT baseVertex, const IndexInput* indices, UINT first, UINT count) {
  const Rect area = ViewportArea(state.viewport, width, height);
  const VertexPlacer placer(state, vertices);
  if (!placer.Known()) return area;
  Box box;
  for (UINT k = 0; k < count && box.valid; ++k) {
    if (indices == nullptr) {
      placer.Add(int64_t{first} + k, box);
    } else if (first + k < indices->count) {
      placer.Add(int64_t{baseVertex} + IndexAt(*indices, first + k), box);
    }
  }
  return box.Within(area);
}

Rect SpriteBounds(const DeviceState& state, int width, int height, const SpriteQuad& quad) {
  const Rect area = ViewportArea(state.viewport, width, height);
  const double w = static_cast<double>(quad.source.right) - quad.source.left;
  const double h = static_cast<double>(quad.source.bottom) - quad.source.top;
  Box box;
  if (quad.m12 == 0.0f && quad.m21 == 0.0f) {
    // Unrotated (most quads): two corners span the box, and the terms multiplied by 0 add
    // nothing to the sums (0 · ±x is ±0, and a sum with ±0 is the other term), unless they are
    // NaN or infinite, which the general corners below turn into an invalid box as well.
    const double u0 = (0.0 - quad.centreX) * quad.m11, u1 = (w - quad.centreX) * quad.m11;
    const double v0 = (0.0 - quad.centreY) * quad.m22, v1 = (h - quad.centreY) * quad.m22;
    if (std::isfinite(u0 + u1 + v0 + v1)) {
      box.Add(u0 + quad.m41, v0 + quad.m42);
      box.Add(u1 + quad.m41, v1 + quad.m42);
      return box.Within(area);
    }
  }
  for (const auto& [u, v] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
    box.Add((u - quad.centreX) * quad.m11 + (v - quad.centreY) * quad.m21 + quad.m41,
            (u - quad.centreX) * quad.m12 + (v - quad.centreY) * quad.m22 + quad.m42);
  }
  return box.Within(area);
}

}  // namespace soft
