// Damage tracking: every clear and draw of a frame is recorded with what it reads and deferred
// until Present, which compares the record with the previous frame's and draws the whole list
// again only inside the tiles where the two differ — through the target's clip, which leaves
// every pixel inside it exactly as an unclipped draw would. What the comparison cannot vouch
// for (a frame that does not start by clearing everything, a back buffer someone else wrote,
// a Reset) is drawn whole; whatever would see a deferred draw missing, or change what it reads,
// has it drawn first.
#include <algorithm>
#include <cstring>

#include "soft/device.h"
#include "soft/draw_bounds.h"
#include "soft/primitive_elements.h"

namespace soft {
namespace {

// Without a Present to end the frame (a program that only reads its back buffer), the record
// stops growing here and the frame is drawn as it comes.
constexpr size_t kMaxRecordedItems = size_t{1} << 17;
constexpr size_t kMaxRecordedBytes = size_t{32} << 20;
constexpr size_t kReservedItems = 4096;
constexpr size_t kReservedStates = 64;
constexpr size_t kReservedTextures = 64;
// A prefix of only the clear saves nothing: copying its pixels costs what clearing them does.
constexpr uint32_t kMinPrefixItems = 2;

Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

uint32_t Append(std::vector<uint8_t>& bytes, const void* data, size_t size) {
  const auto at = static_cast<uint32_t>(bytes.size());
  if (size == 0) return at;
  const auto* first = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), first, first + size);
  return at;
}

}  // namespace

void Device::SetDamageTracking(bool on) {
  if (on == tracking_) return;
  ExecutePending();
  tracking_ = on;
  current_.Clear();
  previous_.Clear();
  DropPrefix();
  redrawAll_ = true;
}

bool Device::Recording() const {
  return tracking_ && current_.items.size() < kMaxRecordedItems &&
         current_.bytes.size() < kMaxRecordedBytes;
}

uint32_t Device::SnapshotState() {
  const uint32_t snapshot = current_.SnapshotOf(state_, stateChanges_);
  stateChanges_.Forget();
  return snapshot;
}

void Device::Submit(const RecordedItem& item) {
  current_.items.push_back(item);
  if (!deferring_) Execute(current_.items.back(), RawTarget());
}

// A run of sprites of one texture notes it again and again: the last one noted answers first.
void Device::NotePendingTexture(const TextureData* texture) {
  if (texture == nullptr || !deferring_ || texture == lastNoted_) return;
  if (std::find(pendingTextures_.begin(), pendingTextures_.end(), texture) ==
      pendingTextures_.end())
    pendingTextures_.push_back(texture);
  lastNoted_ = texture;
}

void Device::NoteBoundTextures() {
  if (!deferring_ || state_.textures == notedBound_) return;
  for (const TextureData* texture : state_.textures) NotePendingTexture(texture);
  notedBound_ = state_.textures;
}

void Device::ForgetPendingTextures() {
  pendingTextures_.clear();
  notedBound_.fill(nullptr);
  lastNoted_ = nullptr;
}

bool Device::IsPending(const PixelLevel* level) const {
  for (const TextureData* texture : pendingTextures_) {
    const PixelLevel* first = texture->levels.data();
    if (level >= first && level < first + texture->levels.size()) return true;
  }
  return false;
}

void Device::RecordClear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z) {
  if (!Recording()) {
    ExecutePending();
    fullNext_ = true;
    ClearTarget(RawTarget(), state_.viewport, count, rects, flags, color, z);
    return;
  }
  const Rect area = ViewportArea(state_.viewport, backBuffer_.width, backBuffer_.height);
  if (count == 0 && ClearsEverything(flags, area)) RestartFrame();
  RecordedItem item;
  item.kind = ItemKind::kClear;
  item.state = SnapshotState();
  item.flags = flags;
  item.color = color;
  item.z = z;
  item.first = static_cast<uint32_t>(current_.clearRects.size());
  item.count = count;
  if (count == 0) item.bounds = area;
  for (DWORD i = 0; i < count; ++i) {
    current_.clearRects.push_back(rects[i]);
    item.bounds = Union(item.bounds,
                        Intersect(area, Rect{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}));
  }
  Submit(item);
}

void Device::RecordDraw(D3DPRIMITIVETYPE type, const VertexInput& vertices, UINT startVertex,
                        UINT primitiveCount) {
  if (!Recording()) {
    ExecutePending();
    fullNext_ = true;
    soft::DrawPrimitive(state_, RawTarget(), type, vertices, startVertex, primitiveCount);
    return;
  }
  // Only the vertices drawn are kept, renumbered from 0.
  const auto used = static_cast<UINT>(ElementsForPrimitives(type, primitiveCount));
  RecordedItem item;
  item.kind = ItemKind::kDraw;
  item.state = SnapshotState();
  item.type = type;
  item.primitiveCount = primitiveCount;
  item.stride = vertices.stride;
  item.vertexCount = used;
  item.vertexBytes = used * vertices.stride;
  item.first = Append(current_.bytes, vertices.data + size_t{startVertex} * vertices.stride,
                      item.vertexBytes);
  const VertexInput kept{current_.Bytes(item), item.stride, state_.fvf, used};
  item.bounds =
      DrawBounds(state_, backBuffer_.width, backBuffer_.height, kept, 0, nullptr, 0, used);
  NoteBoundTextures();
  Submit(item);
}

void Device::RecordIndexedDraw(D3DPRIMITIVETYPE type, const VertexInput& vertices, INT baseVertex,
                               const IndexInput& indices, UINT startIndex, UINT primitiveCount) {
  if (!Recording()) {
    ExecutePending();
    fullNext_ = true;
    soft::DrawIndexedPrimitive(state_, RawTarget(), type, vertices, baseVertex, indices, startIndex,
                               primitiveCount);
    return;
  }
  const auto used = static_cast<UINT>(ElementsForPrimitives(type, primitiveCount));
  // Only the vertices the indices reach are kept: those from the lowest to the highest that
  // exists. Indices that reach no vertex still reach none after renumbering.
  int64_t low = INT64_MAX, high = -1;
  for (UINT i = startIndex; i < startIndex + used && i < indices.count; ++i) {
    const int64_t v = int64_t{baseVertex} + IndexAt(indices, i);
    if (v < 0 || v >= static_cast<int64_t>(vertices.count)) continue;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  if (high < 0) low = high = 0;
  const auto keptVertices =
      high >= low && vertices.count > 0 ? static_cast<UINT>(high - low + 1) : 0u;
  const UINT keptIndices =
      std::min(used, indices.count > startIndex ? indices.count - startIndex : 0u);
  const UINT indexSize = indices.is32Bit ? 4 : 2;
  RecordedItem item;
  item.kind = ItemKind::kDrawIndexed;
  item.state = SnapshotState();
  item.type = type;
  item.primitiveCount = primitiveCount;
  item.stride = vertices.stride;
  item.vertexCount = keptVertices;
  item.baseVertex = static_cast<INT>(int64_t{baseVertex} - low);
  item.indexCount = keptIndices;
  item.is32BitIndices = indices.is32Bit;
  item.vertexBytes = keptVertices * vertices.stride;
  item.indexBytes = keptIndices * indexSize;
  item.first = Append(current_.bytes, vertices.data + static_cast<size_t>(low) * vertices.stride,
                      item.vertexBytes);
  Append(current_.bytes, static_cast<const uint8_t*>(indices.data) + size_t{startIndex} * indexSize,
         item.indexBytes);
  const uint8_t* kept = current_.Bytes(item);
  const VertexInput keptInput{kept, item.stride, state_.fvf, keptVertices};
  const IndexInput keptIndexInput{kept + item.vertexBytes, indices.is32Bit, keptIndices};
  item.bounds = DrawBounds(state_, backBuffer_.width, backBuffer_.height, keptInput,
                           item.baseVertex, &keptIndexInput, 0, keptIndices);
  NoteBoundTextures();
  Submit(item);
}

void Device::DrawSprites(const SpriteQuad* quads, UINT count) {
  if (count == 0) return;
  if (!Recording()) {
    ExecutePending();
    fullNext_ = true;
    const RenderTarget target = RawTarget();
    for (UINT i = 0; i < count; ++i) DrawSpriteQuad(state_, target, quads[i]);
    return;
  }
  RecordedItem item;
  item.kind = ItemKind::kSprite;
  item.state = SnapshotState();
  for (UINT i = 0; i < count; ++i) {
    item.quad = quads[i];
    item.quadTexture = StampOf(quads[i].texture);
    item.bounds = SpriteBounds(state_, backBuffer_.width, backBuffer_.height, quads[i]);
    NotePendingTexture(quads[i].texture);
    if (i == 0) NoteBoundTextures();
    Submit(item);
  }
}

void Device::Execute(const RecordedItem& item, const RenderTarget& target) const {
  const DeviceState& state = current_.states[item.state].state;
  switch (item.kind) {
    case ItemKind::kClear:
      ClearTarget(target, state.viewport, item.count, current_.clearRects.data() + item.first,
                  item.flags, item.color, item.z);
      break;
    case ItemKind::kDraw:
      soft::DrawPrimitive(
          state, target, item.type,
          VertexInput{current_.Bytes(item), item.stride, state.fvf, item.vertexCount}, 0,
          item.primitiveCount);
      break;
    case ItemKind::kDrawIndexed: {
      const uint8_t* bytes = current_.Bytes(item);
      soft::DrawIndexedPrimitive(
          state, target, item.type, VertexInput{bytes, item.stride, state.fvf, item.vertexCount},
          item.baseVertex,
          IndexInput{bytes + item.vertexBytes, item.is32BitIndices, item.indexCount}, 0,
          item.primitiveCount);
      break;
    }
    case ItemKind::kSprite:
      DrawSpriteQuad(state, target, item.quad);
      break;
  }
}

void Device::ExecutePending() {
  // With nothing deferred the back buffer still holds the previous frame: it can be read, and
  // the frame can still be deferred.
  if (!deferring_ || current_.items.empty()) return;
  deferring_ = false;
  ForgetPendingTextures();
  const RenderTarget target = RawTarget();
  SpriteSetupSlot sprites;
  for (const RecordedItem& item : current_.items) ExecuteInRun(item, target, sprites);
}

// An item of a run drawn into one target: its sprite quads share their state's setup with the
// run's others.
void Device::ExecuteInRun(const RecordedItem& item, const RenderTarget& target,
                          SpriteSetupSlot& sprites) const {
  if (item.kind == ItemKind::kSprite) {
    DrawSprite(item, target, sprites);
  } else {
    Execute(item, target);
  }
}

void Device::BeforeBackBufferAccess(bool write) {
  ExecutePending();
  if (!write) return;
  // What is written there belongs to no record, in this frame or the next.
  redrawAll_ = true;
  fullNext_ = true;
  ++backBuffer_.version;
}

void Device::BeforeTextureWrite(const PixelLevel* level) {
  if (deferring_ && IsPending(level)) ExecutePending();
}

void Device::BeforeTextureGone(const TextureData& texture) {
  if (deferring_ && !texture.levels.empty() && IsPending(texture.levels.data())) ExecutePending();
}

bool Device::ClearsEverything(DWORD flags, const Rect& area) const {
  const DWORD needed = D3DCLEAR_TARGET | (depthBuffer_.empty() ? 0 : D3DCLEAR_ZBUFFER);
  return (flags & needed) == needed && area == Rect{0, 0, backBuffer_.width, backBuffer_.height};
}

// The first item clears every pixel's colour and depth: whatever the back buffer held before
// cannot show through, so a pixel that the same items touch in the same order comes out the same.
bool Device::StartsWithFullClear() const {
  if (current_.items.empty()) return true;
  const RecordedItem& first = current_.items.front();
  return first.kind == ItemKind::kClear && first.count == 0 &&
         ClearsEverything(first.flags, first.bounds);
}

// A clear of everything hides all that was drawn before it: the record starts again there, and
// so does deferring. Once some of it has been drawn, though, the back buffer no longer holds the
// previous frame, and all of this one is drawn.
void Device::RestartFrame() {
  if (!tracking_) return;
  if (!deferring_) redrawAll_ = true;
  current_.Clear();
  ForgetPendingTextures();
  deferring_ = true;
}

// Item by item, each clipped to the damaged rectangles it overlaps, found through the tiles
// under it: the rectangles do not overlap, so every pixel still sees its items in their order,
// once each, and an item costs the rectangles it reaches rather than all of them. An item that
// changed lies wholly in the damage its bounds made, so it is drawn once, unclipped: what it
// writes is damaged anyway. The items the prefix snapshot holds are copied instead of drawn.
void Device::RedrawDamage() {
  deferring_ = false;
  ForgetPendingTextures();
  const RenderTarget target = RawTarget();
  const std::vector<Rect>& rects = damage_.Rects();
  const size_t first = itemsFromSnapshot_ = prefix_.Items();
  if (first > 0)
    for (const Rect& rect : rects) prefix_.Restore(target, rect);
  spriteSetups_.assign(rects.size(), SpriteSetupSlot{});
  SpriteSetupSlot unclipped;
  for (size_t i = first; i < current_.items.size(); ++i) {
    const RecordedItem& item = current_.items[i];
    if (changedItems_[i] != 0) {
      ExecuteInRun(item, target, unclipped);
      continue;
    }
    damage_.RectsUnder(item.bounds, rectIds_);
    if (item.kind == ItemKind::kSprite) {
      for (const uint32_t id : rectIds_) RedrawSprite(item, target, rects[id], spriteSetups_[id]);
    } else {
      for (const uint32_t id : rectIds_) ExecuteClipped(item, target, rects[id]);
    }
  }
}

// A sprite quad inside one damaged rectangle, under the setup last made there for its state:
// a run of quads under one state (a scroller's glyph columns) has it worked out once per
// rectangle. The rectangle alone clips it: the quad writes nothing outside its bounds anyway.
void Device::RedrawSprite(const RecordedItem& item, RenderTarget target, const Rect& rect,
                          SpriteSetupSlot& slot) const {
  target.clip = rect;
  DrawSprite(item, target, slot);
}

// A sprite quad under the setup last made in the slot's target for its state.
void Device::DrawSprite(const RecordedItem& item, const RenderTarget& target,
                        SpriteSetupSlot& slot) const {
  const DeviceState& state = current_.states[item.state].state;
  if (slot.state != item.state) {
    slot.state = item.state;
    slot.setup = pipeline::MakeSpriteTargetSetup(state, target);
  }
  pipeline::DrawSpriteQuad(slot.setup, state, target, item.quad);
}

void Device::ExecuteClipped(const RecordedItem& item, RenderTarget target, const Rect& rect) const {
  const Rect clip = Intersect(rect, item.bounds);
  if (clip.Empty()) return;
  target.clip = clip;
  Execute(item, target);
}

// The snapshot holds the first items of a frame that went by; it stands for this one's while
// every frame since has had those items equal to the one before (a frame drawn whole is not
// compared, and drops it). It is drawn (again) from the items that stayed equal over the last
// two frames when they are more than it holds: an item that changes every frame never gets
// into it, and one that changed once costs one drawing to leave it and one to come back. The
// frame starts with a clear of everything (StartsWithFullClear), so the snapshot's pixels owe
// nothing to what its buffer held.
void Device::UpdatePrefix(uint32_t equalItems) {
  const RenderTarget target = RawTarget();
  if (prefix_.Items() > equalItems || !prefix_.Fits(target)) prefix_.Drop();
  const uint32_t stable = std::min(equalItems, lastEqualItems_);
  lastEqualItems_ = equalItems;
  if (stable <= prefix_.Items() || stable < kMinPrefixItems || !damage_.Any()) return;
  const RenderTarget snapshot = prefix_.Begin(target, stable);
  for (uint32_t i = 0; i < stable; ++i) Execute(current_.items[i], snapshot);
}

void Device::DropPrefix() {
  prefix_.Drop();
  lastEqualItems_ = 0;
}

void Device::ResolveFrame() {
  damage_.Reset(backBuffer_.width, backBuffer_.height);
  if (deferring_ && !redrawAll_ && StartsWithFullClear()) {
    UpdatePrefix(CompareFrames(previous_, current_, damage_, changedItems_));
    RedrawDamage();
  } else {
    DropPrefix();
    itemsFromSnapshot_ = 0;
    damage_.MarkAll();
    ExecutePending();
  }
  std::swap(previous_, current_);
  current_.Clear();
  deferring_ = tracking_;
  redrawAll_ = fullNext_ || !tracking_;
  fullNext_ = false;
  ++backBuffer_.version;
}

void Device::DiscardRecording() {
  previous_.Clear();
  current_.Clear();
  DropPrefix();
  // Room for a busy title screen's frame from the start: frames vary in size, and a frame that
  // is the largest so far would otherwise allocate.
  for (RecordedFrame* frame : {&previous_, &current_})
    frame->Reserve(kReservedItems, kReservedStates);
  pendingTextures_.reserve(kReservedTextures);
  ForgetPendingTextures();
  deferring_ = tracking_;
  redrawAll_ = true;
  fullNext_ = false;
  backBuffer_.version += 2;
}

}  // namespace soft
