// SPDX-License-Identifier: MIT
// One frame's drawing as the device was asked for it, kept so that the next frame can be
// compared with it: every clear, draw and sprite quad with a snapshot of the state it ran
// under, copies of the vertices and indices it read, the identity and version of every texture
// it sampled, and the pixels it may touch. Two frames whose items touching a pixel are equal,
// in the same order, give that pixel the same value — as long as the frame starts by clearing
// it — which is what lets the recorder redraw only the rest.
#pragma once

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <vector>

#include "soft/device_state.h"
#include "soft/rect.h"

namespace soft {

// A texture as a draw read it: which one, and which contents.
struct TextureStamp {
  uint64_t id = 0;
  uint64_t version = 0;
  bool operator==(const TextureStamp&) const = default;
};
TextureStamp StampOf(const TextureData* texture);

struct StateSnapshot {
  DeviceState state;
  std::array<TextureStamp, kSamplerCount> textures{};
};

// What a state of one frame was last found to be beside the last frame's states (by index),
// for what a draw reads and for what a sprite quad reads.
struct StatePairing {
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Found {
    uint32_t same = kNone, different = kNone;
  };
  Found draw, sprite;
};

enum class ItemKind : uint8_t { kClear, kDraw, kDrawIndexed, kSprite };

struct RecordedItem {
  ItemKind kind = ItemKind::kClear;
  uint32_t state = 0;  // index into the frame's states
  Rect bounds;         // every pixel the item may write lies inside
  // kClear: the rectangles (none: the viewport) are clearRects[first, first + count).
  DWORD flags = 0;
  D3DCOLOR color = 0;
  float z = 0;
  // kDraw, kDrawIndexed: vertices then indices at bytes[first, first + vertexBytes + indexBytes).
  D3DPRIMITIVETYPE type = D3DPT_POINTLIST;
  UINT primitiveCount = 0;
  UINT stride = 0;
  UINT vertexCount = 0;
  INT baseVertex = 0;
  UINT indexCount = 0;
  bool is32BitIndices = false;
  uint32_t first = 0;
  uint32_t count = 0;  // clear rectangles
  uint32_t vertexBytes = 0;
  uint32_t indexBytes = 0;
  // kSprite
  SpriteQuad quad;
  TextureStamp quadTexture;
};

// Cleared and filled again every frame; its storage is kept, so that a frame allocates nothing
// once the frames before it were as large.
struct RecordedFrame {
  std::vector<StateSnapshot> states;  // the first stateCount are this frame's
  uint32_t stateCount = 0;
  std::vector<StatePairing> pairings;  // per state, filled by CompareFrames
  std::vector<RecordedItem> items;
  std::vector<uint8_t> bytes;
  std::vector<D3DRECT> clearRects;

  void Clear();
  void Reserve(size_t itemCount, size_t stateCount);
  // The snapshot of `state` to record an item under: the last one when it is equal, which is
  // looked at only when a state was set since it was taken (`setSince`) or a bound texture
  // changed.
  uint32_t SnapshotOf(const DeviceState& state, bool setSince);
  const uint8_t* Bytes(const RecordedItem& item) const { return bytes.data() + item.first; }

 private:
  void AddState();
};

class DamageMap;

// Marks in `damage` the bounds of every item of `before` or `now` that is not matched by an
// equal item of the other frame; the matched items keep their order in both frames. Sets
// changed[j] (sized to now's items) for each item j of `now` so marked. Answers how many of the
// first items the two frames have equal, one for one. Two states are compared about once: each
// of now's remembers what it was last found beside before's (now.pairings).
uint32_t CompareFrames(const RecordedFrame& before, RecordedFrame& now, DamageMap& damage,
                       std::vector<uint8_t>& changed);

}  // namespace soft
