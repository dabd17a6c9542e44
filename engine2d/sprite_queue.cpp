// SPDX-License-Identifier: MIT
#include "engine2d/int_math.h"
#include "engine2d/sprite_lookup.h"
#include "engine2d/sprites.h"

namespace engine2d {
namespace {

constexpr int32_t kAlphaMask = 0xFF;
constexpr int32_t kOpaque = 255;
// Room for a frame of the title screen (about a thousand requests) from the first request on,
// so that queueing allocates nothing in the frames after it.
constexpr size_t kInitialQueueCapacity = 2048;

engine::SpriteDraw RequestOf(const engine::Sprite& sprite, int32_t x, int32_t y, int32_t alpha) {
  // The empty braces leave fields not set below, such as hasRectangle, at their defaults.
  engine::SpriteDraw request{};
  request.sprite = sprite.handle;
  request.x = static_cast<float>(x);
  request.y = static_cast<float>(y);
  request.scaleX = sprite.scaleX;
  request.scaleY = sprite.scaleY;
  request.depth = sprite.depth;
  // 256 becomes 0 and -1 becomes 255.
  request.alpha = alpha & kAlphaMask;
  request.sourceBlend = sprite.sourceBlend;
  request.destinationBlend = sprite.destinationBlend;
  return request;
}

void Enqueue(const engine::SpriteDraw& request) {
  std::vector<engine::SpriteDraw>& queue = engine::Engine().drawQueue;
  // A vector keeps its capacity when its elements are erased, so later frames skip this reserve.
  if (queue.capacity() == 0) queue.reserve(kInitialQueueCapacity);
  queue.push_back(request);
}

}  // namespace

int32_t QueueSpriteDraw(engine::Handle sprite, int32_t x, int32_t y, int32_t alpha) {
  const engine::Sprite* record = FindSprite(sprite);
  if (record == nullptr) return 0;
  Enqueue(RequestOf(*record, x, y, alpha));
  return 1;
}

int32_t DrawSprite(engine::Handle sprite, int32_t x, int32_t y) {
  return QueueSpriteDraw(sprite, x, y, kOpaque);
}

int32_t QueueSpriteRect(engine::Handle sprite, int32_t x, int32_t y, int32_t sourceX,
                        int32_t sourceY, int32_t width, int32_t height, int32_t alpha) {
  const engine::Sprite* record = FindSprite(sprite);
  if (record == nullptr) return 0;
  engine::SpriteDraw request = RequestOf(*record, x, y, alpha);
  // The last two values of source are far edges, not sizes: sourceX 64 with width 32 gives 96.
  request.hasRectangle = 1;
  // Extreme arguments saturate rather than overflow.
  request.source = {sourceX, sourceY, ClampToInt32(int64_t{sourceX} + width),
                    ClampToInt32(int64_t{sourceY} + height)};
  Enqueue(request);
  return 1;
}

}  // namespace engine2d
