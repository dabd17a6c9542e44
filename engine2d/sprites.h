// SPDX-License-Identifier: MIT
// Sprites: pictures on textures drawn in screen space at a depth, through a per-frame queue.
// Drawing operations only queue requests; FlushSprites draws them all inside the frame's scene
// and empties the queue. Each request copies the sprite's scale, depth and blend factors as they
// are when it is queued.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace engine2d {

// A Texture record from an encoded picture (JPEG, PNG or BMP) in memory, with opaque black
// keyed out; its handle, or 0 when the bytes are no picture or the texture cannot be made.
engine::Handle LoadTextureFromMemory(const void* data, uint32_t size);
// A sprite showing the texture; 0 for a handle that names no texture, or when the sprite's
// texture or batcher cannot be made.
engine::Handle CreateSprite(engine::Handle texture);
// LoadTextureFromMemory then CreateSprite; on failure neither record remains.
engine::Handle LoadSpriteFromMemory(const void* data, uint32_t size);
// Releases the batcher, drops the sprite's queued requests and removes it; the texture stays.
int32_t FreeSprite(engine::Handle sprite);

// Size of the sprite's texture in pixels; 0 for an unknown handle.
int32_t SpriteWidth(engine::Handle sprite);
int32_t SpriteHeight(engine::Handle sprite);

// Queue the whole texture (QueueSpriteDraw, DrawSprite with alpha 255) or a source rectangle
// of it, top-left corner at (x, y). Alpha keeps its low 8 bits. 1 when queued, else 0.
int32_t QueueSpriteDraw(engine::Handle sprite, int32_t x, int32_t y, int32_t alpha);
int32_t DrawSprite(engine::Handle sprite, int32_t x, int32_t y);
int32_t QueueSpriteRect(engine::Handle sprite, int32_t x, int32_t y, int32_t sourceX,
                        int32_t sourceY, int32_t width, int32_t height, int32_t alpha);

// Depth of later requests: the distance in camera space projected by the device's current
// projection; exactly +0.0 gives depth 0.0.
int32_t SetSpriteDepth(engine::Handle sprite, float distance);
// D3DBLEND factors of later requests; each value outside 1…13 leaves its factor unchanged.
int32_t SetSpriteBlend(engine::Handle sprite, int32_t source, int32_t destination);
// Scale of later requests, in percent.
int32_t SetSpriteZoom(engine::Handle sprite, float xPercent, float yPercent);

// Draws and removes the queued requests of one sprite, each on its own, in queue order.
void FlushSprite(const engine::Sprite& sprite);
// FlushSprite for every sprite in list order; the queue is empty afterwards. Returns 0.
int32_t FlushSprites();
// Runs every text font's batcher once (no text lines are ever queued). Returns 0.
int32_t FlushText();

}  // namespace engine2d
