// SPDX-License-Identifier: MIT
// D3DXCOLOR: four floats that convert to a packed A8R8G8B8 colour, each channel clamped to
// 0…1 and rounded to the nearest of 256 steps.
#include <d3dx9math.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr FLOAT kChannelMax = 255.0f;
constexpr FLOAT kByteToChannel = 1.0f / kChannelMax;

DWORD PackChannel(FLOAT value, int shift) {
  FLOAT clamped = std::clamp(value, 0.0f, 1.0f);
  return static_cast<DWORD>(std::lround(clamped * kChannelMax)) << shift;
}

FLOAT UnpackChannel(DWORD argb, int shift) {
  return static_cast<FLOAT>((argb >> shift) & 0xFF) * kByteToChannel;
}

}  // namespace

D3DXCOLOR::D3DXCOLOR(DWORD argb)
    : r(UnpackChannel(argb, 16)),
      g(UnpackChannel(argb, 8)),
      b(UnpackChannel(argb, 0)),
      a(UnpackChannel(argb, 24)) {}
D3DXCOLOR::D3DXCOLOR(CONST FLOAT* values)
    : r(values[0]), g(values[1]), b(values[2]), a(values[3]) {}
D3DXCOLOR::D3DXCOLOR(CONST D3DCOLORVALUE& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
D3DXCOLOR::D3DXCOLOR(FLOAT cr, FLOAT cg, FLOAT cb, FLOAT ca) : r(cr), g(cg), b(cb), a(ca) {}

D3DXCOLOR::operator DWORD() const {
  return PackChannel(a, 24) | PackChannel(r, 16) | PackChannel(g, 8) | PackChannel(b, 0);
}
D3DXCOLOR::operator FLOAT*() {
  return &r;
}
D3DXCOLOR::operator CONST FLOAT*() const {
  return &r;
}
// Same four floats in the same order as D3DCOLORVALUE, so the views are interchangeable.
D3DXCOLOR::operator D3DCOLORVALUE*() {
  return reinterpret_cast<D3DCOLORVALUE*>(&r);
}
D3DXCOLOR::operator CONST D3DCOLORVALUE*() const {
  return reinterpret_cast<const D3DCOLORVALUE*>(&r);
}
D3DXCOLOR::operator D3DCOLORVALUE&() {
  return *reinterpret_cast<D3DCOLORVALUE*>(&r);
}
D3DXCOLOR::operator CONST D3DCOLORVALUE&() const {
  return *reinterpret_cast<const D3DCOLORVALUE*>(&r);
}

BOOL D3DXCOLOR::operator==(CONST D3DXCOLOR& c) const {
  return r == c.r && g == c.g && b == c.b && a == c.a;
}
BOOL D3DXCOLOR::operator!=(CONST D3DXCOLOR& c) const {
  return !(*this == c);
}
