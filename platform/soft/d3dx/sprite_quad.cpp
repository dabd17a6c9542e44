// SPDX-License-Identifier: MIT
#include "soft/d3dx/sprite_quad.h"

namespace soft::d3dx {
namespace {

// Computes where a sprite quad lands on the render target. SpriteToTarget builds one matrix for
// the batch's mode, and PlaceQuad reduces it to the 2D transform and single depth that a quad
// stores. Matrices act on row vectors, so a product applies its left factor first.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX product{};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][column];
      product.m[row][column] = sum;
    }
  return product;
}

// Clip space to render-target pixels (y downward) and the viewport's depth range.
D3DMATRIX ViewportMatrix(const D3DVIEWPORT9& vp) {
  D3DMATRIX m{};
  m._11 = static_cast<float>(vp.Width) / 2.0f;
  // Negative because clip space has y upward. For a 640 × 480 viewport at the origin, clip point
  // (-1, 1) maps to -320 + 320 = 0 and -240 + 240 = 0, the top-left corner.
  m._22 = -static_cast<float>(vp.Height) / 2.0f;
  m._33 = vp.MaxZ - vp.MinZ;
  m._41 = static_cast<float>(vp.X) + static_cast<float>(vp.Width) / 2.0f;
  m._42 = static_cast<float>(vp.Y) + static_cast<float>(vp.Height) / 2.0f;
  m._43 = vp.MinZ;
  m._44 = 1.0f;
  return m;
}

void DivideByW(SpriteQuad& quad, float w) {
  quad.m11 /= w;
  quad.m12 /= w;
  quad.m21 /= w;
  quad.m22 /= w;
  quad.m41 /= w;
  quad.m42 /= w;
  quad.z /= w;
}

}  // namespace

D3DMATRIX SpriteToTarget(const D3DXMATRIX& sprite, bool objectSpace, const DeviceState& state) {
  if (!objectSpace) return sprite;
  D3DMATRIX toClip =
      Multiply(Multiply(Multiply(sprite, state.world), state.view), state.projection);
  return Multiply(toClip, ViewportMatrix(state.viewport));
}

void PlaceQuad(SpriteQuad& quad, const D3DMATRIX& m, const TextureData* texture, const RECT& source,
               const SpritePlacement& placement, D3DCOLOR colour) {
  quad.texture = texture;
  quad.source = source;
  quad.color = colour;
  quad.centreX = placement.centre.x - placement.position.x;
  quad.centreY = placement.centre.y - placement.position.y;
  float z = placement.position.z - placement.centre.z;
  // The middle of the quad in sprite space. A source 32 wide with centre 0 and position 100 has
  // centreX = -100, so midX = 16 + 100 = 116.
  float midX = (source.right - source.left) / 2.0f - quad.centreX;
  float midY = (source.bottom - source.top) / 2.0f - quad.centreY;
  quad.m11 = m._11;
  quad.m12 = m._12;
  quad.m21 = m._21;
  quad.m22 = m._22;
  // z is the same across the quad, so the matrix's third row folds into the translation.
  quad.m41 = z * m._31 + m._41;
  quad.m42 = z * m._32 + m._42;
  quad.z = midX * m._13 + midY * m._23 + z * m._33 + m._43;
  // One w, taken at the middle, serves the whole quad. If it is 0 the values stay undivided.
  float w = midX * m._14 + midY * m._24 + z * m._34 + m._44;
  // Screen-space matrices leave w at 1, and a division by 1 would change nothing.
  if (w != 0.0f && w != 1.0f) DivideByW(quad, w);
}

}  // namespace soft::d3dx
