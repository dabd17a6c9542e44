// SPDX-License-Identifier: MIT
// The frame recorder: how the software device draws a frame only where it differs from the last.
//
// A frame's path, step by step, from a Draw call to pixels on the screen:
//  1. Clear, DrawPrimitive, DrawIndexedPrimitive (and their UP forms) and a sprite batch's
//     flush check their arguments in the device and hand the recorder the state and what the
//     call reads (Record*).
//  2. The recorder keeps the item (frame_record.h): its parameters, copies of the vertices and
//     indices it reads, a snapshot of the state (the last item's again while the states and the
//     bound textures' contents are what they were), the stamps of the textures it samples, the
//     pixels it may write (draw_bounds.h). A clear of every pixel's colour and depth starts the
//     record again: nothing before it can show.
//  3. Nothing is drawn yet: the back buffer still holds the last frame. Whatever would see the
//     missing pixels or change what a recorded item reads calls in first (BeforeBackBufferRead,
//     BeforeBackBufferWrite, BeforeTextureWrite, BeforeTextureGone), and the frame so far is
//     drawn; from then on each item is drawn as it comes, and the frame is shown whole.
//  4. Present calls Resolve. The items are matched, in order, with the last frame's
//     (CompareFrames), each state paired with the last frame's states its items are held against.
//     The bounds of every item without an equal partner are marked in the damage map, in tiles
//     of 8 × 8 pixels (damage_map.h).
//  5. The damaged tiles become a few disjoint rectangles, and the frame is drawn again inside
//     them: first the prefix snapshot's pixels where the frame's first items stayed equal for
//     two frames (prefix_snapshot.h), then every later item clipped to the rectangles it
//     overlaps — the target's clip leaves each pixel inside exactly as an unclipped draw does.
//     An item that changed lies wholly in damage, so it is drawn once, unclipped.
//  6. The device hands Damage() to the presenter, which copies just those rectangles to the
//     window (presenter.h).
//
// It does not:
//  - compare pixels. It compares what the items read, and an item that is not matched only adds
//    damage: the pixels never depend on how clever the matching is.
//  - match a frame that does not start by clearing all colour and depth, nor the frame after the
//    back buffer was written from outside, after a Reset or after tracking was turned on: those
//    are drawn and shown whole.
//  - record without bound: past kMaxRecordedItems or kMaxRecordedBytes (a program that never
//    presents) the frame is drawn as it comes.
//  - own the back buffer, clip to the application's dirty region or know the window: the device
//    and the presenter do.
#pragma once

#include <cstdint>
#include <vector>

#include "soft/damage_map.h"
#include "soft/device_state.h"
#include "soft/frame_record.h"
#include "soft/pipeline/sprite_quad.h"
#include "soft/prefix_snapshot.h"
#include "soft/rect.h"

namespace soft {

class FrameRecorder {
 public:
  // Where the frame being recorded stands.
  enum class Phase : uint8_t {
    kOff,            // not tracking: every item is drawn as it comes, nothing is kept
    kDeferred,       // nothing drawn yet, and the back buffer holds what the last record describes
    kDeferredWhole,  // nothing drawn yet, to be drawn whole: the back buffer holds something else
    kDrawing,        // drawn as it comes and shown whole; its record will describe the back buffer
    kUnrecorded,     // drawn as it comes, and the back buffer holds pixels no record describes
  };

  // Starts over on a back buffer (a new swap chain): nothing of what it holds is known.
  void Attach(const RenderTarget& backBuffer);
  void SetTracking(bool on);
  bool Tracking() const { return phase_ != Phase::kOff; }

  // A state was set: the next item's snapshot compares the state with the last one's.
  void NoteStateSet() { stateSet_ = true; }

  // Each answers false when the item is not recorded; everything before it has been drawn, and
  // the caller draws it now, into the back buffer.
  bool RecordClear(const DeviceState& state, DWORD count, const D3DRECT* rects, DWORD flags,
                   D3DCOLOR color, float z);
  bool RecordDraw(const DeviceState& state, D3DPRIMITIVETYPE type, const VertexInput& vertices,
                  UINT startVertex, UINT primitiveCount);
  bool RecordIndexedDraw(const DeviceState& state, D3DPRIMITIVETYPE type,
                         const VertexInput& vertices, INT baseVertex, const IndexInput& indices,
                         UINT startIndex, UINT primitiveCount);
  bool RecordSprites(const DeviceState& state, const SpriteQuad* quads, UINT count);

  void BeforeBackBufferRead() { DrawPending(); }
  void BeforeBackBufferWrite();
  void BeforeTextureWrite(const PixelLevel* level);
  void BeforeTextureGone(const TextureData& texture);

  // Ends the frame: draws what is still deferred, or redraws where it differs from the last,
  // and works out what the window must show again (Damage()).
  void Resolve();
  const std::vector<Rect>& Damage() { return damage_.Rects(); }
  int64_t RedrawnArea() { return damage_.Area(); }
  // The items the last Resolve took from the prefix snapshot rather than drew.
  uint32_t ItemsFromSnapshot() const { return itemsFromSnapshot_; }

 private:
  bool Deferring() const { return phase_ == Phase::kDeferred || phase_ == Phase::kDeferredWhole; }
  struct SpriteSetupSlot {
    uint32_t state = UINT32_MAX;  // the frame's state the setup was made for
    pipeline::SpriteTargetSetup setup;
  };

  // Whether the item is recorded; when not, the frame so far is drawn.
  bool Admit();
  uint32_t Snapshot(const DeviceState& state);
  // A draw's item under a snapshot of the state, its vertices and indices still to be kept.
  RecordedItem DrawItem(ItemKind kind, const DeviceState& state, D3DPRIMITIVETYPE type,
                        UINT primitiveCount, UINT stride);
  void Submit(const RecordedItem& item);
  void NotePendingTexture(const TextureData* texture);
  // The bound textures as pending, unless these same ones were noted since the list was last
  // emptied: every draw of a frame notes them, and they seldom change between draws.
  void NoteBoundTextures(const DeviceState& state);
  void ForgetPendingTextures();
  bool IsPending(const PixelLevel* level) const;
  void DrawPending();
  void Execute(const RecordedItem& item, const RenderTarget& target) const;
  void ExecuteInRun(const RecordedItem& item, const RenderTarget& target,
                    SpriteSetupSlot& sprites) const;
  void DrawSprite(const RecordedItem& item, const RenderTarget& target,
                  SpriteSetupSlot& slot) const;
  void ExecuteClipped(const RecordedItem& item, RenderTarget target, const Rect& rect) const;
  bool ClearsEverything(DWORD flags, const Rect& area) const;
  bool StartsWithFullClear() const;
  void RestartFrame();
  void RedrawDamage();
  void UpdatePrefix(uint32_t equalItems);
  void DropPrefix();
  void DropRecords();

  Phase phase_ = Phase::kDeferredWhole;
  RenderTarget target_;
  bool stateSet_ = true;
  RecordedFrame previous_;
  RecordedFrame current_;
  std::vector<const TextureData*> pendingTextures_;             // read by deferred items
  std::array<const TextureData*, kSamplerCount> notedBound_{};  // all in pendingTextures_
  const TextureData* lastNoted_ = nullptr;                      // in pendingTextures_ too
  DamageMap damage_;
  std::vector<uint32_t> rectIds_;              // the damaged rectangles under one item
  std::vector<SpriteSetupSlot> spriteSetups_;  // per damaged rectangle, while redrawing
  std::vector<uint8_t> changedItems_;          // per item of current_: its bounds are damage
  PrefixSnapshot prefix_;                      // the first items of the frame, drawn whole
  uint32_t lastEqualItems_ = 0;                // the first items the last two frames had equal
  uint32_t itemsFromSnapshot_ = 0;             // by the last Resolve
};

}  // namespace soft
