// SPDX-License-Identifier: MIT
#include "engine2d/starfield.h"

#include <algorithm>

#include "engine2d/slot_tables.h"
#include "engine2d/sprites.h"
#include "host/host.h"

namespace engine2d {
namespace {

constexpr int32_t kFewestLayers = 1;
constexpr int32_t kMostLayers = 10;

engine::Star RandomStar(const engine::Starfield& field, int32_t layers) {
  engine::Star star{};
  star.x = static_cast<float>(host::RandomInt(field.width));
  star.y = static_cast<float>(host::RandomInt(field.height));
  // The layer number is both speed and frame index: DrawStarfield truncates it, so speed 3 on a
  // long enough strip of 16-pixel frames reads from source x 48.
  star.speed = static_cast<float>(host::RandomInt(layers));
  // Layer 0 takes the speed factor as its speed: a step of factor × factor per frame.
  if (star.speed == 0.0f) star.speed = field.speedFactor;
  return star;
}

}  // namespace

int32_t LoadFrameStrip(int32_t stripSlot, const void* data, uint32_t size) {
  std::vector<engine::FrameStrip>& strips = engine::Engine().stripSlots;
  if (!IsSlot(strips, stripSlot)) return 0;
  engine::FrameStrip& strip = SlotOf(strips, stripSlot);
  // Overwriting the handle alone would leave the old sprite and its batcher in the engine's list;
  // freeing it also drops its queued requests.
  if (strip.sprite != 0) FreeSprite(strip.sprite);
  strip.sprite = LoadSpriteFromMemory(data, size);
  // After a failed load the handle is 0, which no lookup finds, so the height is 0 and
  // DrawStarfield moves the stars without queueing any.
  strip.frameSize = SpriteHeight(strip.sprite);
  return 0;
}

int32_t InitStarfield(int32_t count, int32_t layers, float speedFactor, int32_t left, int32_t top,
                      int32_t width, int32_t height) {
  engine::EngineState& state = engine::Engine();
  state.layerScreenWidth = state.screenWidth;
  state.layerScreenHeight = state.screenHeight;
  engine::Starfield& field = state.starfield;
  field.left = left;
  field.top = top;
  field.width = width;
  field.height = height;
  field.speedFactor = speedFactor;
  const int32_t layerCount = std::clamp(layers, kFewestLayers, kMostLayers);
  state.stars.clear();
  // The old stars are already cleared, so a count of zero or less empties the field; a negative
  // one must not reach the cast to size_t.
  if (count <= 0) return 0;
  state.stars.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) state.stars.push_back(RandomStar(field, layerCount));
  // Slow stars are queued first, so the fast ones pass in front of them.
  std::stable_sort(state.stars.begin(), state.stars.end(),
                   [](const engine::Star& a, const engine::Star& b) { return a.speed < b.speed; });
  return 0;
}

// Stored in units and turned into radians at each draw; InitStarfield leaves it alone, so the
// direction outlasts a new set of stars.
int32_t SetStarfieldDirection(float direction) {
  engine::Engine().starfield.direction = direction;
  return 0;
}

}  // namespace engine2d
