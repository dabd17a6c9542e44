// SPDX-License-Identifier: MIT
// The back buffer's colour and depth as the first items of a frame leave them, drawn whole
// into a buffer of its own. A scene that starts every frame with the same clear and the same
// full-window backdrop needs them drawn only once: while those first items stay equal from frame
// to frame, a damaged rectangle starts from these pixels (a copy of rows) and only the items
// after them are drawn there, which gives the pixels of drawing them all.
#pragma once

#include <cstdint>
#include <vector>

#include "soft/device_state.h"
#include "soft/frame_record.h"
#include "soft/pixel_storage.h"

namespace soft {

class PrefixSnapshot {
 public:
  // How many of the frame's first items the pixels hold; 0 when there are none.
  uint32_t Items() const { return items_; }
  void Drop() { items_ = 0; }
  // Storage for a snapshot of a target's size, to draw the first `items` items into (whole,
  // starting with a clear of everything); the snapshot holds them from then on.
  RenderTarget Begin(const RenderTarget& like, uint32_t items);
  // Whether the pixels are for a target of this size, with depth or without.
  bool Fits(const RenderTarget& target) const;
  // Copies the snapshot's colour and depth inside `rect` into the target.
  void Restore(const RenderTarget& target, const Rect& rect) const;

 private:
  uint32_t items_ = 0;
  int width_ = 0, height_ = 0;
  bool hasDepth_ = false;
  PixelVector<uint32_t> colour_;
  PixelVector<uint16_t> depth_;
};

}  // namespace soft
