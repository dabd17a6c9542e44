// SPDX-License-Identifier: MIT
#include <d3dx9.h>

#include <algorithm>

#include "engine2d/sprite_lookup.h"
#include "engine2d/sprites.h"

namespace engine2d {
namespace {

// The sprite's texture's top level; a zero description when it has none.
D3DSURFACE_DESC TopLevelOfSprite(engine::Handle sprite) {
  D3DSURFACE_DESC desc{};
  const engine::Sprite* record = FindSprite(sprite);
  if (record == nullptr) return desc;
  const engine::Texture* texture = FindTexture(record->texture);
  if (texture != nullptr && texture->texture != nullptr) texture->texture->GetLevelDesc(0, &desc);
  return desc;
}

}  // namespace

int32_t FreeSprite(engine::Handle sprite) {
  engine::EngineState& state = engine::Engine();
  auto record = std::find_if(state.sprites.begin(), state.sprites.end(),
                             [sprite](const engine::Sprite& s) { return s.handle == sprite; });
  if (sprite == 0 || record == state.sprites.end()) return 0;
  if (record->batcher != nullptr) record->batcher->Release();
  // No other sprite would ever draw them, so they would stay queued for good.
  std::erase_if(state.drawQueue,
                [sprite](const engine::SpriteDraw& request) { return request.sprite == sprite; });
  state.sprites.erase(record);
  return 1;
}

int32_t SpriteWidth(engine::Handle sprite) {
  return static_cast<int32_t>(TopLevelOfSprite(sprite).Width);
}

int32_t SpriteHeight(engine::Handle sprite) {
  return static_cast<int32_t>(TopLevelOfSprite(sprite).Height);
}

}  // namespace engine2d
