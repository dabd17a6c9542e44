// SPDX-License-Identifier: MIT
#include "engine2d/sprite_lookup.h"

namespace engine2d {
namespace {

template <typename Record>
Record* FindIn(std::vector<Record>& list, engine::Handle handle) {
  // Handle 0 is what failed loads return, so it is refused before the search and can never match,
  // even if a record in the list had handle 0.
  if (handle == 0) return nullptr;
  for (Record& record : list)
    if (record.handle == handle) return &record;
  return nullptr;
}

}  // namespace

engine::Sprite* FindSprite(engine::Handle sprite) {
  return FindIn(engine::Engine().sprites, sprite);
}

engine::Texture* FindTexture(engine::Handle texture) {
  return FindIn(engine::Engine().textures, texture);
}

}  // namespace engine2d
