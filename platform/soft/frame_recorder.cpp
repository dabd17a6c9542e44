// SPDX-License-Identifier: MIT
#include "soft/frame_recorder.h"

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

void FrameRecorder::Attach(const RenderTarget& backBuffer) {
  target_ = backBuffer;
  DropRecords();
  // Room for a busy title screen's frame from the start: frames vary in size, and a frame that
  // is the largest so far would otherwise allocate.
  for (RecordedFrame* frame : {&previous_, &current_})
    frame->Reserve(kReservedItems, kReservedStates);
  pendingTextures_.reserve(kReservedTextures);
  if (phase_ != Phase::kOff) phase_ = Phase::kDeferredWhole;
}

void FrameRecorder::SetTracking(bool on) {
  if (on == Tracking()) return;
  DrawPending();
  DropRecords();
  phase_ = on ? Phase::kDeferredWhole : Phase::kOff;
}

void FrameRecorder::DropRecords() {
  previous_.Clear();
  current_.Clear();
  ForgetPendingTextures();
  DropPrefix();
  stateSet_ = true;
}

bool FrameRecorder::Admit() {
  if (phase_ != Phase::kOff && current_.items.size() < kMaxRecordedItems &&
      current_.bytes.size() < kMaxRecordedBytes)
    return true;
  DrawPending();
  if (phase_ != Phase::kOff) phase_ = Phase::kUnrecorded;
  return false;
}

uint32_t FrameRecorder::Snapshot(const DeviceState& state) {
  const uint32_t snapshot = current_.SnapshotOf(state, stateSet_);
  stateSet_ = false;
  return snapshot;
}

RecordedItem FrameRecorder::DrawItem(ItemKind kind, const DeviceState& state, D3DPRIMITIVETYPE type,
                                     UINT primitiveCount, UINT stride) {
  RecordedItem item;
  item.kind = kind;
  item.state = Snapshot(state);
  item.type = type;
  item.primitiveCount = primitiveCount;
  item.stride = stride;
  return item;
}

void FrameRecorder::Submit(const RecordedItem& item) {
  current_.items.push_back(item);
  if (!Deferring()) Execute(current_.items.back(), target_);
}

// A run of sprites of one texture notes it again and again: the last one noted answers first.
void FrameRecorder::NotePendingTexture(const TextureData* texture) {
  if (texture == nullptr || !Deferring() || texture == lastNoted_) return;
  if (std::find(pendingTextures_.begin(), pendingTextures_.end(), texture) ==
      pendingTextures_.end())
    pendingTextures_.push_back(texture);
  lastNoted_ = texture;
}

void FrameRecorder::NoteBoundTextures(const DeviceState& state) {
  if (!Deferring() || state.textures == notedBound_) return;
  for (const TextureData* texture : state.textures) NotePendingTexture(texture);
  notedBound_ = state.textures;
}

void FrameRecorder::ForgetPendingTextures() {
  pendingTextures_.clear();
  notedBound_.fill(nullptr);
  lastNoted_ = nullptr;
}

bool FrameRecorder::IsPending(const PixelLevel* level) const {
  for (const TextureData* texture : pendingTextures_) {
    const PixelLevel* first = texture->levels.data();
    if (level >= first && level < first + texture->levels.size()) return true;
  }
  return false;
}

bool FrameRecorder::RecordClear(const DeviceState& state, DWORD count, const D3DRECT* rects,
                                DWORD flags, D3DCOLOR color, float z) {
  if (!Admit()) return false;
  const Rect area = ViewportArea(state.viewport, target_.width, target_.height);
  if (count == 0 && ClearsEverything(flags, area)) RestartFrame();
  RecordedItem item;
  item.kind = ItemKind::kClear;
  item.state = Snapshot(state);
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
  return true;
}

bool FrameRecorder::RecordDraw(const DeviceState& state, D3DPRIMITIVETYPE type,
                               const VertexInput& vertices, UINT startVertex, UINT primitiveCount) {
  if (!Admit()) return false;
  // Only the vertices drawn are kept, renumbered from 0.
  const auto used = static_cast<UINT>(ElementsForPrimitives(type, primitiveCount));
  RecordedItem item = DrawItem(ItemKind::kDraw, state, type, primitiveCount, vertices.stride);
  item.vertexCount = used;
  item.vertexBytes = used * vertices.stride;
  item.first = Append(current_.bytes, vertices.data + size_t{startVertex} * vertices.stride,
                      item.vertexBytes);
  const VertexInput kept{current_.Bytes(item), item.stride, state.fvf, used};
  item.bounds = DrawBounds(state, target_.width, target_.height, kept, 0, nullptr, 0, used);
  NoteBoundTextures(state);
  Submit(item);
  return true;
}

bool FrameRecorder::RecordIndexedDraw(const DeviceState& state, D3DPRIMITIVETYPE type,
                                      const VertexInput& vertices, INT baseVertex,
                                      const IndexInput& indices, UINT startIndex,
                                      UINT primitiveCount) {
  if (!Admit()) return false;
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
  RecordedItem item =
      DrawItem(ItemKind::kDrawIndexed, state, type, primitiveCount, vertices.stride);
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
  const VertexInput keptInput{kept, item.stride, state.fvf, keptVertices};
  const IndexInput keptIndexInput{kept + item.vertexBytes, indices.is32Bit, keptIndices};
  item.bounds = DrawBounds(state, target_.width, target_.height, keptInput, item.baseVertex,
                           &keptIndexInput, 0, keptIndices);
  NoteBoundTextures(state);
  Submit(item);
  return true;
}

bool FrameRecorder::RecordSprites(const DeviceState& state, const SpriteQuad* quads, UINT count) {
  if (!Admit()) return false;
  RecordedItem item;
  item.kind = ItemKind::kSprite;
  item.state = Snapshot(state);
  for (UINT i = 0; i < count; ++i) {
    item.quad = quads[i];
    item.quadTexture = StampOf(quads[i].texture);
    item.bounds = SpriteBounds(state, target_.width, target_.height, quads[i]);
    NotePendingTexture(quads[i].texture);
    if (i == 0) NoteBoundTextures(state);
    Submit(item);
  }
  return true;
}

void FrameRecorder::Execute(const RecordedItem& item, const RenderTarget& target) const {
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

void FrameRecorder::DrawPending() {
  // With nothing deferred the back buffer still holds the previous frame: it can be read, and
  // the frame can still be deferred.
  if (!Deferring() || current_.items.empty()) return;
  phase_ = Phase::kDrawing;
  ForgetPendingTextures();
  SpriteSetupSlot sprites;
  for (const RecordedItem& item : current_.items) ExecuteInRun(item, target_, sprites);
}

// An item of a run drawn into one target: its sprite quads share their state's setup with the
// run's others.
void FrameRecorder::ExecuteInRun(const RecordedItem& item, const RenderTarget& target,
                                 SpriteSetupSlot& sprites) const {
  if (item.kind == ItemKind::kSprite) {
    DrawSprite(item, target, sprites);
  } else {
    Execute(item, target);
  }
}

// What is written there belongs to no record, in this frame or the next.
void FrameRecorder::BeforeBackBufferWrite() {
  DrawPending();
  if (phase_ != Phase::kOff) phase_ = Phase::kUnrecorded;
}

void FrameRecorder::BeforeTextureWrite(const PixelLevel* level) {
  if (Deferring() && IsPending(level)) DrawPending();
}

void FrameRecorder::BeforeTextureGone(const TextureData& texture) {
  if (Deferring() && !texture.levels.empty() && IsPending(texture.levels.data())) DrawPending();
}

bool FrameRecorder::ClearsEverything(DWORD flags, const Rect& area) const {
  const DWORD needed = D3DCLEAR_TARGET | (target_.depth == nullptr ? 0 : D3DCLEAR_ZBUFFER);
  return (flags & needed) == needed && area == Rect{0, 0, target_.width, target_.height};
}

// The first item clears every pixel's colour and depth: whatever the back buffer held before
// cannot show through, so a pixel that the same items touch in the same order comes out the same.
bool FrameRecorder::StartsWithFullClear() const {
  if (current_.items.empty()) return true;
  const RecordedItem& first = current_.items.front();
  return first.kind == ItemKind::kClear && first.count == 0 &&
         ClearsEverything(first.flags, first.bounds);
}

// A clear of everything hides all that was drawn before it, and whatever was written beside the
// record: the record starts again there, and so does deferring. Once some of the frame has been
// drawn, though, the back buffer no longer holds the last frame, and all of this one is drawn.
void FrameRecorder::RestartFrame() {
  if (!Deferring()) phase_ = Phase::kDeferredWhole;
  current_.Clear();
  ForgetPendingTextures();
}

// Item by item, each clipped to the damaged rectangles it overlaps, found through the tiles
// under it: the rectangles do not overlap, so every pixel still sees its items in their order,
// once each, and an item costs the rectangles it reaches rather than all of them. An item that
// changed lies wholly in the damage its bounds made, so it is drawn once, unclipped: what it
// writes is damaged anyway. The items the prefix snapshot holds are copied instead of drawn.
// A run of sprite quads under one state (a scroller's glyph columns) has its setup worked out
// once per rectangle; the rectangle alone clips a quad, which writes nothing outside its bounds.
void FrameRecorder::RedrawDamage() {
  const std::vector<Rect>& rects = damage_.Rects();
  const size_t first = itemsFromSnapshot_ = prefix_.Items();
  if (first > 0)
    for (const Rect& rect : rects) prefix_.Restore(target_, rect);
  spriteSetups_.assign(rects.size(), SpriteSetupSlot{});
  SpriteSetupSlot unclipped;
  for (size_t i = first; i < current_.items.size(); ++i) {
    const RecordedItem& item = current_.items[i];
    if (changedItems_[i] != 0) {
      ExecuteInRun(item, target_, unclipped);
      continue;
    }
    damage_.RectsUnder(item.bounds, rectIds_);
    for (const uint32_t id : rectIds_) {
      if (item.kind == ItemKind::kSprite) {
        RenderTarget clipped = target_;
        clipped.clip = rects[id];
        DrawSprite(item, clipped, spriteSetups_[id]);
      } else {
        ExecuteClipped(item, target_, rects[id]);
      }
    }
  }
}

// A sprite quad under the setup last made in the slot's target for its state.
void FrameRecorder::DrawSprite(const RecordedItem& item, const RenderTarget& target,
                               SpriteSetupSlot& slot) const {
  const DeviceState& state = current_.states[item.state].state;
  if (slot.state != item.state) {
    slot.state = item.state;
    slot.setup = pipeline::MakeSpriteTargetSetup(state, target);
  }
  pipeline::DrawSpriteQuad(slot.setup, state, target, item.quad);
}

void FrameRecorder::ExecuteClipped(const RecordedItem& item, RenderTarget target,
                                   const Rect& rect) const {
  target.clip = Intersect(rect, item.bounds);
  if (!target.clip.Empty()) Execute(item, target);
}

// The snapshot holds the first items of a frame that went by; it stands for this one's while
// every frame since has had those items equal to the one before (a frame drawn whole is not
// compared, and drops it). It is drawn (again) from the items that stayed equal over the last
// two frames when they are more than it holds: an item that changes every frame never gets
// into it, and one that changed once costs one drawing to leave it and one to come back. The
// frame starts with a clear of everything (StartsWithFullClear), so the snapshot's pixels owe
// nothing to what its buffer held.
void FrameRecorder::UpdatePrefix(uint32_t equalItems) {
  if (prefix_.Items() > equalItems || !prefix_.Fits(target_)) prefix_.Drop();
  const uint32_t stable = std::min(equalItems, lastEqualItems_);
  lastEqualItems_ = equalItems;
  if (stable <= prefix_.Items() || stable < kMinPrefixItems || !damage_.Any()) return;
  const RenderTarget snapshot = prefix_.Begin(target_, stable);
  for (uint32_t i = 0; i < stable; ++i) Execute(current_.items[i], snapshot);
}

void FrameRecorder::DropPrefix() {
  prefix_.Drop();
  lastEqualItems_ = 0;
}

void FrameRecorder::Resolve() {
  damage_.Reset(target_.width, target_.height);
  if (phase_ == Phase::kDeferred && StartsWithFullClear()) {
    UpdatePrefix(CompareFrames(previous_, current_, damage_, changedItems_));
    ForgetPendingTextures();
    RedrawDamage();
  } else {
    DrawPending();
    DropPrefix();
    itemsFromSnapshot_ = 0;
    damage_.MarkAll();
  }
  std::swap(previous_, current_);
  current_.Clear();
  // What was drawn is what its record describes, unless something beside it was.
  if (phase_ != Phase::kOff)
    phase_ = phase_ == Phase::kUnrecorded ? Phase::kDeferredWhole : Phase::kDeferred;
}

}  // namespace soft
