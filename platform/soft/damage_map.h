// SPDX-License-Identifier: MIT
// Which parts of the back buffer a frame has to redraw and show again, kept in tiles of
// 8 × 8 pixels: marking costs the area in tiles, and the tiles give back a few disjoint
// rectangles (a pixel redrawn twice would be blended twice).
#pragma once

#include <cstdint>
#include <vector>

#include "soft/rect.h"

namespace soft {

class DamageMap {
 public:
  static constexpr int kTileWidth = 8;
  static constexpr int kTileHeight = 8;

  // A map of a width × height buffer with nothing damaged.
  void Reset(int width, int height);
  void Mark(const Rect& rect);  // clipped to the buffer
  void MarkAll() { Mark(Rect{0, 0, width_, height_}); }
  bool Any() const { return any_; }

  // Disjoint rectangles, top to bottom, that cover exactly the damaged tiles (within the
  // buffer). Valid until the map changes.
  const std::vector<Rect>& Rects();
  // The pixels the rectangles cover.
  int64_t Area();
  // The ids (indices into Rects()) of the rectangles that share a pixel with `bounds`, each
  // once, in no particular order; found through the tiles under `bounds`, so that a small item
  // costs only the few tiles it covers. Valid until the map changes.
  void RectsUnder(const Rect& bounds, std::vector<uint32_t>& ids);

 private:
  bool TileRange(const Rect& rect, int& c0, int& r0, int& c1, int& r1) const;
  bool NewLookup();

  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  bool any_ = false;
  bool rectsValid_ = false;
  std::vector<uint8_t> tiles_;
  std::vector<Rect> rects_;
  std::vector<int32_t> rectAt_;     // per tile: the rectangle holding it, or kNoRect
  std::vector<int> rectEndColumn_;  // per rectangle: the tile column just right of it
  std::vector<uint32_t> seen_;      // per rectangle: the RectsUnder call that took it last
  uint32_t lookup_ = 0;             // the current RectsUnder call
};

}  // namespace soft
