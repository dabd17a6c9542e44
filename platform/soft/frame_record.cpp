// SPDX-License-Identifier: MIT
#include "soft/frame_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "soft/damage_map.h"

namespace soft {
namespace {

// How far ahead the comparison looks, place by place, for an item that was inserted or removed;
// beyond that it tries only the shift the two frames' lengths point to, before giving up and
// counting both items as changed.
constexpr uint32_t kLookAhead = 8;
// After this many changed pairs in a row of items alike (sprites of one texture: a scroller's
// glyph columns all move every frame), the look ahead is tried only at the 2^k-th further one:
// such a run costs few lookups, and an insertion within it is still found a bounded number of
// items later. A pair of items not alike is always looked past: the end of the run.
constexpr uint32_t kChangedBeforeBackOff = 2;

bool Alike(const RecordedItem& a, const RecordedItem& b) {
  return a.kind == b.kind && (a.kind != ItemKind::kSprite || a.quadTexture == b.quadTexture);
}

// Empty storage may have no address at all.
bool SameBytes(const void* a, const void* b, size_t size) {
  return size == 0 || std::memcmp(a, b, size) == 0;
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameLights(const std::vector<LightSlot>& a, const std::vector<LightSlot>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].enabled != b[i].enabled || !SameBits(a[i].light, b[i].light)) return false;
  }
  return true;
}

// Everything but the texture addresses, which say nothing about the texels behind them. What
// differs most often between states (the transforms of a moving camera) is looked at first.
bool SameDeviceState(const DeviceState& a, const DeviceState& b) {
  return a.fvf == b.fvf && SameBits(a.world, b.world) && SameBits(a.view, b.view) &&
         SameBits(a.projection, b.projection) && SameBits(a.viewport, b.viewport) &&
         SameBits(a.material, b.material) && SameLights(a.lights, b.lights) &&
         a.renderStates == b.renderStates && a.samplerStates == b.samplerStates &&
         a.stageStates == b.stageStates;
}

// Whether two states make every draw give the same pixels (bound textures by identity and
// version, not by address).
bool SameDrawState(const StateSnapshot& a, const StateSnapshot& b) {
  return a.textures == b.textures && SameDeviceState(a.state, b.state);
}

// What a sprite quad's drawing reads of the state (DrawSpriteQuad): the render states, sampler
// 0 and its texture, the viewport. The camera may sway under sprites that stand still.
bool SameSpriteState(const StateSnapshot& a, const StateSnapshot& b) {
  return a.textures[0] == b.textures[0] && SameBits(a.state.viewport, b.state.viewport) &&
         a.state.samplerStates[0] == b.state.samplerStates[0] &&
         a.state.renderStates == b.state.renderStates;
}

// The same textures bound, with the same contents: a snapshot's stamp of an unbound sampler is
// empty, so only the bound ones need theirs worked out.
bool SameTexturesBound(const StateSnapshot& last, const DeviceState& state) {
  if (last.state.textures != state.textures) return false;
  for (int i = 0; i < kSamplerCount; ++i) {
    const TextureData* texture = state.textures[i];
    if (texture != nullptr && !(StampOf(texture) == last.textures[i])) return false;
  }
  return true;
}

// The quad's placement and colour; its texture is compared by stamp.
bool SameQuad(const SpriteQuad& a, const SpriteQuad& b) {
  static_assert(offsetof(SpriteQuad, color) - offsetof(SpriteQuad, centreX) == 9 * sizeof(float));
  return SameBits(a.source, b.source) && a.color == b.color &&
         std::memcmp(&a.centreX, &b.centreX, 9 * sizeof(float)) == 0;
}

bool SameParameters(const RecordedItem& a, const RecordedItem& b) {
  switch (a.kind) {
    case ItemKind::kClear:
      return a.flags == b.flags && a.color == b.color && SameBits(a.z, b.z) && a.count == b.count;
    case ItemKind::kDraw:
    case ItemKind::kDrawIndexed:
      return a.type == b.type && a.primitiveCount == b.primitiveCount && a.stride == b.stride &&
             a.vertexCount == b.vertexCount && a.baseVertex == b.baseVertex &&
             a.indexCount == b.indexCount && a.is32BitIndices == b.is32BitIndices &&
             a.vertexBytes == b.vertexBytes && a.indexBytes == b.indexBytes;
    case ItemKind::kSprite:
      return a.quadTexture == b.quadTexture && SameQuad(a.quad, b.quad);
  }
  return false;
}

// Matches items of two frames. Each state of this frame remembers the last frame's state it was
// last found equal to, and the one it was last found to differ from, for what a draw reads and
// for what a sprite quad reads: consecutive items mostly share their states, so two states are
// compared about once per Present.
class Matcher {
 public:
  Matcher(const RecordedFrame& before, RecordedFrame& now) : before_(before), now_(now) {
    now.pairings.assign(now.stateCount, {});
  }

  // Whether item i of the last frame and item j of this one give every pixel the same value.
  bool Same(uint32_t i, uint32_t j) {
    const RecordedItem& x = before_.items[i];
    const RecordedItem& y = now_.items[j];
    if (x.kind != y.kind || !(x.bounds == y.bounds) || !SameParameters(x, y) || !SameStateFor(x, y))
      return false;
    switch (x.kind) {
      case ItemKind::kClear:
        return SameBytes(before_.clearRects.data() + x.first, now_.clearRects.data() + y.first,
                         x.count * sizeof(D3DRECT));
      case ItemKind::kSprite:
        return true;
      default:
        return SameBytes(before_.Bytes(x), now_.Bytes(y), x.vertexBytes + x.indexBytes);
    }
  }

 private:
  // What an item reads of its state: a clear only the viewport.
  bool SameStateFor(const RecordedItem& x, const RecordedItem& y) {
    const StateSnapshot& a = before_.states[x.state];
    const StateSnapshot& b = now_.states[y.state];
    switch (x.kind) {
      case ItemKind::kClear:
        return SameBits(a.state.viewport, b.state.viewport);
      case ItemKind::kSprite:
        return Paired(now_.pairings[y.state].sprite, x.state,
                      [&] { return SameSpriteState(a, b); });
      default:
        return Paired(now_.pairings[y.state].draw, x.state, [&] { return SameDrawState(a, b); });
    }
  }

  // Whether the state is equal to the last frame's state `other`, from what the pairing
  // remembers or else by `compare`, which is only evaluated then.
  template <typename Compare>
  static bool Paired(StatePairing::Found& found, uint32_t other, Compare&& compare) {
    if (found.same == other) return true;
    if (found.different == other) return false;
    const bool same = compare();
    (same ? found.same : found.different) = other;
    return same;
  }

  const RecordedFrame& before_;
  RecordedFrame& now_;
};

}  // namespace

TextureStamp StampOf(const TextureData* texture) {
  if (texture == nullptr) return {};
  TextureStamp stamp{texture->id, 0};
  // Versions only grow, so their sum changes whenever any level's does.
  for (const PixelLevel& level : texture->levels) stamp.version += level.version;
  return stamp;
}

void RecordedFrame::Clear() {
  stateCount = 0;
  pairings.clear();
  items.clear();
  bytes.clear();
  clearRects.clear();
}

void RecordedFrame::Reserve(size_t itemCount, size_t stateCount) {
  constexpr size_t kBytesPerItem = 64;
  items.reserve(itemCount);
  bytes.reserve(itemCount * kBytesPerItem);
  pairings.reserve(stateCount);
  while (states.size() < stateCount) AddState();
}

void RecordedFrame::AddState() {
  // Room for as many lights as can be on, whichever slot a state with lights lands in.
  states.emplace_back().state.lights.reserve(kMaxActiveLights);
}

uint32_t RecordedFrame::SnapshotOf(const DeviceState& state, bool setSince) {
  if (stateCount > 0) {
    const StateSnapshot& last = states[stateCount - 1];
    if (SameTexturesBound(last, state) && (!setSince || SameDeviceState(last.state, state)))
      return stateCount - 1;
  }
  if (stateCount == states.size()) AddState();
  StateSnapshot& snapshot = states[stateCount];
  snapshot.state = state;  // the lights' storage is reused
  for (int i = 0; i < kSamplerCount; ++i) snapshot.textures[i] = StampOf(state.textures[i]);
  return stateCount++;
}

uint32_t CompareFrames(const RecordedFrame& before, RecordedFrame& now, DamageMap& damage,
                       std::vector<uint8_t>& changed) {
  const auto na = static_cast<uint32_t>(before.items.size());
  const auto nb = static_cast<uint32_t>(now.items.size());
  Matcher matcher(before, now);
  const auto same = [&](uint32_t i, uint32_t j) { return matcher.Same(i, j); };
  changed.assign(nb, 0);
  const auto markNow = [&](uint32_t k) {
    damage.Mark(now.items[k].bounds);
    changed[k] = 1;
  };
  uint32_t i = 0, j = 0;
  while (i < na && j < nb && same(i, j)) {
    ++i;
    ++j;
  }
  const uint32_t equalPrefix = i;
  uint32_t changedRun = 0;  // pairs counted as changed since the last match
  while (i < na && j < nb) {
    if (same(i, j)) {
      ++i;
      ++j;
      changedRun = 0;
      continue;
    }
    // An item removed from before, or one inserted into now, shifts the rest by a few places.
    const uint32_t backedOff =
        changedRun > kChangedBeforeBackOff ? changedRun - kChangedBeforeBackOff : 0;
    const bool lookAhead = (backedOff & (backedOff - 1)) == 0 ||  // 0, 1, 2, 4, 8, …
                           !Alike(before.items[i], now.items[j]);
    uint32_t skip = 1;
    bool removed = false, inserted = false;
    for (; lookAhead && skip <= kLookAhead; ++skip) {
      removed = i + skip < na && same(i + skip, j);
      inserted = !removed && j + skip < nb && same(i, j + skip);
      if (removed || inserted) break;
    }
    if (lookAhead && !removed && !inserted) {
      // Many items removed or inserted in one place (a scroller drops a whole glyph's columns
      // at once) shift the rest by the difference between what is left of the two frames.
      const int64_t surplus = int64_t{na - i} - int64_t{nb - j};
      if (surplus > kLookAhead && same(i + static_cast<uint32_t>(surplus), j)) {
        removed = true;
        skip = static_cast<uint32_t>(surplus);
      } else if (-surplus > kLookAhead && same(i, j + static_cast<uint32_t>(-surplus))) {
        inserted = true;
        skip = static_cast<uint32_t>(-surplus);
      }
    }
    if (removed) {
      for (uint32_t k = 0; k < skip; ++k) damage.Mark(before.items[i + k].bounds);
      i += skip;
      changedRun = 0;
    } else if (inserted) {
      for (uint32_t k = 0; k < skip; ++k) markNow(j + k);
      j += skip;
      changedRun = 0;
    } else {
      damage.Mark(before.items[i++].bounds);
      markNow(j++);
      ++changedRun;
    }
  }
  for (; i < na; ++i) damage.Mark(before.items[i].bounds);
  for (; j < nb; ++j) markNow(j);
  return equalPrefix;
}

}  // namespace soft
