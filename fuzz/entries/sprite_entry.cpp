// SPDX-License-Identifier: MIT
// Sprites from any bytes: a sprite exists exactly when the bytes are a picture, draws inside a
// frame, and leaves nothing behind once freed.
#include <d3dx9.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine2d/engine2d.h"
#include "entries/entries.h"
#include "entries/rule.h"

namespace fuzzentries {
namespace {

// The texture records LoadSpriteFromMemory added go with the sprite: nothing else uses them.
void DropTexturesFrom(size_t first) {
  std::vector<engine::Texture>& textures = engine::Engine().textures;
  for (size_t i = first; i < textures.size(); ++i)
    if (textures[i].texture != nullptr) textures[i].texture->Release();
  textures.resize(std::min(first, textures.size()));
}

}  // namespace

void FeedSprite(const uint8_t* data, size_t size) {
  PrepareEngine();
  engine::EngineState& state = engine::Engine();
  const size_t texturesBefore = state.textures.size();
  const size_t spritesBefore = state.sprites.size();
  D3DXIMAGE_INFO info{};
  const bool picture =
      data != nullptr && size != 0 &&
      D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(size), &info) == D3D_OK;

  const engine::Handle sprite = engine2d::LoadSpriteFromMemory(data, static_cast<uint32_t>(size));
  FUZZ_RULE((sprite != 0) == picture);
  if (sprite != 0) {
    FUZZ_RULE(engine2d::SpriteWidth(sprite) >= 1 && engine2d::SpriteHeight(sprite) >= 1);
    engine::BeginFrame();
    engine2d::DrawSprite(sprite, static_cast<int32_t>(size % 1000) - 100, 10);
    engine2d::FlushSprites();
    engine::EndFrame();
    FUZZ_RULE(state.drawQueue.empty());
    FUZZ_RULE(engine2d::FreeSprite(sprite) == 1);
  }
  DropTexturesFrom(texturesBefore);
  FUZZ_RULE(state.sprites.size() == spritesBefore);
}

}  // namespace fuzzentries
