// SPDX-License-Identifier: MIT
// Requests are not batched: each one sets its own blend factors and transform and is flushed on
// its own, so that the next request's factors cannot reach it.
#include <d3dx9.h>

#include "engine2d/sprite_lookup.h"
#include "engine2d/sprites.h"

namespace engine2d {
namespace {

constexpr DWORD kTextBatchFlags = D3DXSPRITE_ALPHABLEND;

// D3DX's vector constructors are library calls; filling the members keeps them off the path
// that a thousand requests a frame take.
D3DXVECTOR2 Vector2(float x, float y) {
  D3DXVECTOR2 v;
  v.x = x;
  v.y = y;
  return v;
}

D3DXVECTOR3 Vector3(float x, float y, float z) {
  D3DXVECTOR3 v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

void DrawRequest(IDirect3DDevice9* device, const engine::Sprite& sprite, IDirect3DTexture9* texture,
                 const D3DXVECTOR3& centre, const engine::SpriteDraw& request) {
  device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(request.sourceBlend));
  device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(request.destinationBlend));
  // The sprite turns about its centre, half the whole texture, so the drawn part's top-left
  // corner stays at (x, y) whatever the scale.
  const D3DXVECTOR2 scaling = Vector2(request.scaleX, request.scaleY);
  const D3DXVECTOR2 translation = Vector2(request.x + sprite.centreX * request.scaleX,
                                          request.y + sprite.centreY * request.scaleY);
  D3DXMATRIX transform;
  D3DXMatrixTransformation2D(&transform, nullptr, 0.0f, &scaling, nullptr, 0.0f, &translation);
  transform._43 = request.depth;
  sprite.batcher->SetTransform(&transform);
  const D3DCOLOR tint = D3DCOLOR_ARGB(request.alpha, 255, 255, 255);
  sprite.batcher->Draw(texture, request.hasRectangle != 0 ? &request.source : nullptr, &centre,
                       nullptr, tint);
}

// Linear both ways, whatever the batcher's Begin chose: a wider filter (some implementations
// choose anisotropic) lends see-through texels next to visible ones an alpha that passes the
// alpha test, so they would write depth and draw dark fringes. End restores the filters.
void UseLinearFiltering(IDirect3DDevice9* device) {
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
}

IDirect3DTexture9* TextureOf(const engine::Sprite& sprite) {
  const engine::Texture* record = FindTexture(sprite.texture);
  return record != nullptr ? record->texture : nullptr;
}

}  // namespace

void FlushSprite(const engine::Sprite& sprite) {
  engine::EngineState& state = engine::Engine();
  IDirect3DDevice9* device = state.device;
  IDirect3DTexture9* texture = TextureOf(sprite);
  const bool canDraw = device != nullptr && sprite.batcher != nullptr && texture != nullptr;
  const D3DXVECTOR3 centre = Vector3(sprite.centreX, sprite.centreY, 0.0f);
  if (sprite.batcher != nullptr) sprite.batcher->Begin(sprite.batchFlags);
  if (canDraw) UseLinearFiltering(device);
  // One pass: this sprite's requests are drawn and dropped, the others close up behind each
  // other in their queue order.
  std::vector<engine::SpriteDraw>& queue = state.drawQueue;
  size_t kept = 0;
  for (size_t i = 0; i < queue.size(); ++i) {
    const engine::SpriteDraw& request = queue[i];
    if (request.sprite != sprite.handle) {
      if (kept != i) queue[kept] = request;
      ++kept;
      continue;
    }
    if (!canDraw) continue;
    DrawRequest(device, sprite, texture, centre, request);
    sprite.batcher->Flush();
  }
  queue.resize(kept);
  if (sprite.batcher != nullptr) sprite.batcher->End();
}

int32_t FlushSprites() {
  engine::EngineState& state = engine::Engine();
  for (const engine::Sprite& sprite : state.sprites) FlushSprite(sprite);
  // Every request names a listed sprite (FreeSprite drops its sprite's requests); should one
  // ever name none, it must not pile up from frame to frame. The capacity stays.
  state.drawQueue.clear();
  return 0;
}

int32_t FlushText() {
  for (const engine::TextFont& font : engine::Engine().textFonts) {
    if (font.sprite == nullptr) continue;
    font.sprite->Begin(kTextBatchFlags);
    font.sprite->End();
  }
  return 0;
}

}  // namespace engine2d
