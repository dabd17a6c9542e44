// SPDX-License-Identifier: MIT
#include "soft/pipeline/viewport.h"

#include <algorithm>
#include <cstdint>

namespace soft::pipeline {
namespace {

// Keeps all screen coordinates far inside what the rasterizer's fixed point can hold.
constexpr int64_t kMaxTargetSide = 1 << 15;

// The bounds must be in order, low <= high, as std::clamp requires.
int ClampToInt(int64_t v, int64_t low, int64_t high) {
  return static_cast<int>(std::clamp(v, low, high));
}

}  // namespace

Viewport MakeViewport(const DeviceState& state, const RenderTarget& target) {
  Viewport vp;
  const D3DVIEWPORT9& v = state.viewport;
  const int64_t width = std::min<int64_t>(target.width, kMaxTargetSide);
  const int64_t height = std::min<int64_t>(target.height, kMaxTargetSide);
  const int64_t x0 = std::min<int64_t>(v.X, width);
  const int64_t y0 = std::min<int64_t>(v.Y, height);
  // Summed in 64 bits, because X plus a very large Width would wrap in a DWORD. On a 640-pixel
  // target, X = 600 and Width = 200 give x0 = 600 and x1 = 640.
  const int64_t x1 = std::min<int64_t>(x0 + v.Width, width);
  const int64_t y1 = std::min<int64_t>(y0 + v.Height, height);
  vp.x = static_cast<float>(x0);
  vp.y = static_cast<float>(y0);
  // Not cut to the target's edge: in the example above the mapping keeps its width of 200 while
  // the scissor covers only 40 pixels. Cutting it here would squeeze the picture.
  vp.width = static_cast<float>(std::min<int64_t>(v.Width, kMaxTargetSide));
  vp.height = static_cast<float>(std::min<int64_t>(v.Height, kMaxTargetSide));
  vp.minZ = v.MinZ;
  vp.maxZ = v.MaxZ;
  vp.scissor = {ClampToInt(x0, 0, width), ClampToInt(y0, 0, height), ClampToInt(x1, 0, width),
                ClampToInt(y1, 0, height)};
  // The target's clip narrows the pixels touched, never the mapping onto them.
  vp.scissor = Intersect(vp.scissor, target.clip);
  if (target.color == nullptr) vp.scissor = {};
  return vp;
}

// The vertex's w must not be zero, since everything here is scaled by its reciprocal.
ScreenVertex ToScreen(const Viewport& vp, const ClipVertex& v, int attrCount, bool pretransformed) {
  ScreenVertex out;
  const float rhw = 1.0f / v.pos[3];
  const float x = v.pos[0] * rhw;
  const float y = v.pos[1] * rhw;
  const float z = v.pos[2] * rhw;
  out.x = vp.x + (x + 1.0f) * 0.5f * vp.width;
  out.y = vp.y + (1.0f - y) * 0.5f * vp.height;
  // For minZ 0.5 and maxZ 1, a z of 0.5 becomes 0.75. A pretransformed z was multiplied by w
  // earlier, so the divide alone brings it back.
  out.z = pretransformed ? z : vp.minZ + z * (vp.maxZ - vp.minZ);
  out.rhw = rhw;
  for (int i = 0; i < attrCount; ++i) out.attr[i] = v.attr[i] * rhw;
  return out;
}

}  // namespace soft::pipeline
