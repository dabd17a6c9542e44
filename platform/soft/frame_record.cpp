#include "soft/frame_record.h"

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
// How many of the last frame's states, from the one after the last found, a state is held
// against: states come in the same order frame after frame, and one that is not found only
// makes its items count as changed.
constexpr uint32_t kStateLookAhead = 8;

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

// What an item reads of its state, as the classes MapStates gave: a clear reads only the
// viewport.
bool SameStateFor(const RecordedFrame& a, const RecordedItem& x, const RecordedFrame& b,
                  const RecordedItem& y) {
  switch (x.kind) {
    case ItemKind::kClear:
      return SameBits(a.states[x.state].state.viewport, b.states[y.state].state.viewport);
    case ItemKind::kSprite:
      return a.spriteClass[x.state] == b.spriteClass[y.state];
    default:
      return a.drawClass[x.state] == b.drawClass[y.state];
  }
}

// Whether item i of a and item j of b give every pixel the same value.
bool SameItem(const RecordedFrame& a, uint32_t i, const RecordedFrame& b, uint32_t j) {
  const RecordedItem& x = a.items[i];
  const RecordedItem& y = b.items[j];
  if (x.kind != y.kind || !(x.bounds == y.bounds) || !SameParameters(x, y) ||
      !SameStateFor(a, x, b, y))
    return false;
  switch (x.kind) {
    case ItemKind::kClear:
      return SameBytes(a.clearRects.data() + x.first, b.clearRects.data() + y.first,
                       x.count * sizeof(D3DRECT));
    case ItemKind::kSprite:
      return true;
    default:
      return SameBytes(a.Bytes(x), b.Bytes(y), x.vertexBytes + x.indexBytes);
  }
}

// One class per state of `now`: that of the first equal state of `before` at or after the
// one after the last found (within the look ahead), or a new one.
template <typename Same>
void MapClasses(const RecordedFrame& before, const std::vector<uint64_t>& beforeClasses,
                const RecordedFrame& now, std::vector<uint64_t>& classes, uint64_t& nextClass,
                Same same) {
  classes.resize(now.stateCount);
  uint32_t from = 0;
  for (uint32_t j = 0; j < now.stateCount; ++j) {
    classes[j] = nextClass++;
    for (uint32_t p = from; p < before.stateCount && p < from + kStateLookAhead; ++p) {
      if (same(before.states[p], now.states[j])) {
        classes[j] = beforeClasses[p];
        from = p + 1;
        break;
      }
    }
  }
}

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
  drawClass.clear();
  spriteClass.clear();
  items.clear();
  bytes.clear();
  clearRects.clear();
}

void RecordedFrame::Reserve(size_t itemCount, size_t stateCount) {
  constexpr size_t kBytesPerItem = 64;
  items.reserve(itemCount);
  bytes.reserve(itemCount * kBytesPerItem);
  drawClass.reserve(stateCount);
  spriteClass.reserve(stateCount);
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

void MapStates(const RecordedFrame& before, RecordedFrame& now, uint64_t& nextClass) {
  MapClasses(before, before.drawClass, now, now.drawClass, nextClass, SameDrawState);
  MapClasses(before, before.spriteClass, now, now.spriteClass, nextClass, SameSpriteState);
}

uint32_t CompareFrames(const RecordedFrame& before, const RecordedFrame& now, DamageMap& damage,
                       std::vector<uint8_t>& changed) {
  const auto na = static_cast<uint32_t>(before.items.size());
  const auto nb = static_cast<uint32_t>(now.items.size());
  const auto same = [&](uint32_t i, uint32_t j) { return SameItem(before, i, now, j); };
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
