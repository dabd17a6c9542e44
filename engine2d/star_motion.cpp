// SPDX-License-Identifier: MIT
// A star's move per frame: along the common direction by its layer's step, then back into the
// area through the opposite edge at a random place along it.
#include <algorithm>
#include <cmath>

#include "engine2d/int_math.h"
#include "engine2d/slot_tables.h"
#include "engine2d/sprites.h"
#include "engine2d/starfield.h"
#include "host/host.h"

namespace engine2d {
namespace {

// π / 360: 720 direction units make a full turn.
constexpr float kRadiansPerUnit = 0.0087266462f;
constexpr int32_t kOpaque = 255;

float Sum(int32_t a, int32_t b) {
  return static_cast<float>(int64_t{a} + b);
}
float RandomAlong(int32_t start, int32_t extent) {
  return static_cast<float>(int64_t{start} + host::RandomInt(extent));
}

// Each test sees the values the one before it left.
void Wrap(engine::Star& star, const engine::Starfield& field) {
  const float width = static_cast<float>(field.width);
  const float height = static_cast<float>(field.height);
  if (star.x > Sum(field.left, field.width)) {
    star.x = star.x - width;
    star.y = RandomAlong(field.top, field.height);
  }
  if (star.x < static_cast<float>(field.left)) {
    star.x = star.x + width;
    star.y = RandomAlong(field.top, field.height);
  }
  if (star.y > Sum(field.top, field.height)) {
    star.y = star.y - height;
    star.x = RandomAlong(field.left, field.width);
  }
  if (star.y < static_cast<float>(field.top)) {
    star.y = star.y + height;
    star.x = RandomAlong(field.left, field.width);
  }
}

// The strip's frame for a speed; a strip with fewer frames than layers shows its last frame for
// the faster layers rather than a square beside the picture.
int32_t FrameFor(float speed, int32_t frameCount) {
  return std::clamp(TruncateToInt(speed), 0, std::max(frameCount - 1, 0));
}

}  // namespace

int32_t DrawStarfield(int32_t stripSlot) {
  engine::EngineState& state = engine::Engine();
  if (!IsSlot(state.stripSlots, stripSlot)) return 0;
  const engine::FrameStrip strip = SlotOf(state.stripSlots, stripSlot);
  const engine::Starfield& field = state.starfield;
  const float angle = field.direction * kRadiansPerUnit;
  const float stepX = std::cos(angle);
  const float stepY = std::sin(angle);
  const bool drawable = strip.sprite != 0 && strip.frameSize > 0;
  const int32_t frameCount = drawable ? SpriteWidth(strip.sprite) / strip.frameSize : 0;
  for (engine::Star& star : state.stars) {
    const float step = star.speed * field.speedFactor;
    star.x = star.x + stepX * step;
    star.y = star.y + stepY * step;
    Wrap(star, field);
    if (!drawable) continue;
    const int32_t frame = FrameFor(star.speed, frameCount);
    QueueSpriteRect(strip.sprite, RoundToNearest(star.x), RoundToNearest(star.y),
                    ClampToInt32(int64_t{frame} * strip.frameSize), 0, strip.frameSize,
                    strip.frameSize, kOpaque);
  }
  return 0;
}

}  // namespace engine2d
