// SPDX-License-Identifier: MIT
#include <d3dx9.h>

#include <bit>

#include "engine2d/sprite_lookup.h"
#include "engine2d/sprites.h"

namespace engine2d {
namespace {

constexpr int32_t kFirstBlend = D3DBLEND_ZERO;
constexpr int32_t kLastBlend = D3DBLEND_BOTHINVSRCALPHA;
constexpr float kPercent = 100.0f;

bool IsBlendFactor(int32_t value) {
  return value >= kFirstBlend && value <= kLastBlend;
}

// The depth-buffer z of a point straight ahead at this camera-space distance.
float ProjectedDepth(float distance) {
  IDirect3DDevice9* device = engine::Engine().device;
  if (device == nullptr) return 0.0f;
  D3DXMATRIX projection;
  device->GetTransform(D3DTS_PROJECTION, &projection);
  const D3DXVECTOR3 ahead(0.0f, 0.0f, distance);
  D3DXVECTOR3 projected;
  // This transform also divides by w, which the depth-buffer value needs under a perspective
  // projection.
  D3DXVec3TransformCoord(&projected, &ahead, &projection);
  return projected.z;
}

}  // namespace

int32_t SetSpriteDepth(engine::Handle sprite, float distance) {
  engine::Sprite* record = FindSprite(sprite);
  if (record == nullptr) return 0;
  // Only +0.0 means "nearest": a point at distance 0 has no depth under a perspective (w is 0).
  record->depth = std::bit_cast<uint32_t>(distance) == 0 ? 0.0f : ProjectedDepth(distance);
  return 1;
}

int32_t SetSpriteBlend(engine::Handle sprite, int32_t source, int32_t destination) {
  engine::Sprite* record = FindSprite(sprite);
  if (record == nullptr) return 0;
  // The factors are checked apart: source 5 with destination 0 changes only the source and still
  // returns 1.
  if (IsBlendFactor(source)) record->sourceBlend = source;
  if (IsBlendFactor(destination)) record->destinationBlend = destination;
  return 1;
}

int32_t SetSpriteZoom(engine::Handle sprite, float xPercent, float yPercent) {
  engine::Sprite* record = FindSprite(sprite);
  if (record == nullptr) return 0;
  // 150 percent becomes a scale of 1.5; nothing is clamped.
  record->scaleX = xPercent / kPercent;
  record->scaleY = yPercent / kPercent;
  return 1;
}

}  // namespace engine2d
