// SPDX-License-Identifier: MIT
// Pictures become sprites in two passes through D3DX: the first decodes the picture at its own
// size with opaque black keyed out, the second reloads that result from a PNG copy at the copy's
// own size (D3DX_DEFAULT_NONPOW2), which is the texture the sprite keeps.
#include <d3dx9.h>

#include <algorithm>

#include "engine2d/sprite_lookup.h"
#include "engine2d/sprites.h"

namespace engine2d {
namespace {

// Pixels that are exactly opaque black turn fully transparent.
constexpr D3DCOLOR kColorKey = 0xFF000000;
constexpr float kSpritePower = 4.0f;
constexpr DWORD kSpriteBatchFlags = D3DXSPRITE_ALPHABLEND;
constexpr int32_t kDefaultSourceBlend = D3DBLEND_SRCALPHA;
constexpr int32_t kDefaultDestinationBlend = D3DBLEND_INVSRCALPHA;

engine::Texture NewTextureRecord() {
  engine::Texture record{};
  record.handle = engine::NextHandle();
  record.material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  record.material.Emissive = {1.0f, 1.0f, 1.0f, 0.0f};
  record.material.Power = kSpritePower;
  return record;
}

// Removes a texture record that never became usable, with whatever texture it holds.
void DiscardTexture(engine::Handle handle) {
  std::vector<engine::Texture>& textures = engine::Engine().textures;
  auto record = std::find_if(textures.begin(), textures.end(),
                             [handle](const engine::Texture& t) { return t.handle == handle; });
  if (record == textures.end()) return;
  if (record->texture != nullptr) record->texture->Release();
  textures.erase(record);
}

D3DSURFACE_DESC TopLevelOf(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  return desc;
}

// The texture's top level encoded as PNG, or nullptr when it cannot be encoded.
ID3DXBuffer* EncodeTopLevelAsPng(IDirect3DTexture9* texture) {
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(texture->GetSurfaceLevel(0, &surface)) || surface == nullptr) return nullptr;
  ID3DXBuffer* png = nullptr;
  if (FAILED(D3DXSaveSurfaceToFileInMemory(&png, D3DXIFF_PNG, surface, nullptr, nullptr)))
    png = nullptr;
  surface->Release();
  return png;
}

// Replaces the record's texture by its reload from the PNG copy. When no copy can be made the
// first texture, which shows the same pixels, stays. False when the reload fails.
bool ReloadThroughPng(IDirect3DDevice9* device, engine::Texture& record) {
  ID3DXBuffer* png = EncodeTopLevelAsPng(record.texture);
  if (png == nullptr) return true;
  record.texture->Release();
  record.texture = nullptr;
  const HRESULT made = D3DXCreateTextureFromFileInMemoryEx(
      device, png->GetBufferPointer(), png->GetBufferSize(), D3DX_DEFAULT_NONPOW2,
      D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
      D3DX_FILTER_NONE, kColorKey, nullptr, nullptr, &record.texture);
  png->Release();
  if (FAILED(made)) record.texture = nullptr;
  return record.texture != nullptr;
}

}  // namespace

engine::Handle LoadTextureFromMemory(const void* data, uint32_t size) {
  engine::EngineState& state = engine::Engine();
  if (state.device == nullptr || data == nullptr || size == 0) return 0;
  state.textures.push_back(NewTextureRecord());
  engine::Texture& record = state.textures.back();
  const engine::Handle handle = record.handle;

  D3DXIMAGE_INFO info{};
  if (FAILED(D3DXGetImageInfoFromFileInMemory(data, size, &info))) {
    DiscardTexture(handle);
    return 0;
  }
  const HRESULT made = D3DXCreateTextureFromFileInMemoryEx(
      state.device, data, size, info.Width, info.Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
      D3DX_FILTER_TRIANGLE, D3DX_FILTER_NONE, kColorKey, &info, nullptr, &record.texture);
  if (FAILED(made) || record.texture == nullptr) {
    record.texture = nullptr;
    DiscardTexture(handle);
    return 0;
  }
  const D3DSURFACE_DESC top = TopLevelOf(record.texture);
  record.format = static_cast<int32_t>(top.Format);
  record.height = static_cast<int32_t>(top.Height);
  record.width = static_cast<int32_t>(top.Width);
  return handle;
}

engine::Handle CreateSprite(engine::Handle texture) {
  engine::EngineState& state = engine::Engine();
  engine::Texture* record = FindTexture(texture);
  if (record == nullptr || record->texture == nullptr || state.device == nullptr) return 0;
  if (!ReloadThroughPng(state.device, *record)) return 0;

  ID3DXSprite* batcher = nullptr;
  if (FAILED(D3DXCreateSprite(state.device, &batcher)) || batcher == nullptr) return 0;
  const D3DSURFACE_DESC top = TopLevelOf(record->texture);
  engine::Sprite sprite{};
  sprite.handle = engine::NextHandle();
  sprite.batcher = batcher;
  sprite.texture = texture;
  sprite.centreX = static_cast<float>(top.Width) / 2.0f;
  sprite.centreY = static_cast<float>(top.Height) / 2.0f;
  sprite.centreZ = 0.0f;
  sprite.scaleX = 1.0f;
  sprite.scaleY = 1.0f;
  sprite.batchFlags = kSpriteBatchFlags;
  sprite.depth = 0.0f;
  sprite.sourceBlend = kDefaultSourceBlend;
  sprite.destinationBlend = kDefaultDestinationBlend;
  state.sprites.push_back(sprite);
  return sprite.handle;
}

engine::Handle LoadSpriteFromMemory(const void* data, uint32_t size) {
  const engine::Handle texture = LoadTextureFromMemory(data, size);
  if (texture == 0) return 0;
  const engine::Handle sprite = CreateSprite(texture);
  if (sprite == 0) DiscardTexture(texture);
  return sprite;
}

}  // namespace engine2d
