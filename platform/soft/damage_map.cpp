// SPDX-License-Identifier: MIT
#include "soft/damage_map.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace soft {
namespace {

constexpr int32_t kNoRect = -1;
// Below this many tiles per rectangle, an item's bounds are held against every rectangle
// rather than walked tile by tile.
constexpr int64_t kTilesPerRectForScan = 4;

// The first tile of [first, last) that holds `value`, or last.
const uint8_t* Find(const uint8_t* first, const uint8_t* last, uint8_t value) {
  const void* found = std::memchr(first, value, static_cast<size_t>(last - first));
  return found != nullptr ? static_cast<const uint8_t*>(found) : last;
}

}  // namespace

void DamageMap::Reset(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  columns_ = (width_ + kTileWidth - 1) / kTileWidth;
  rows_ = (height_ + kTileHeight - 1) / kTileHeight;
  tiles_.assign(static_cast<size_t>(columns_) * rows_, 0);
  any_ = false;
  rectsValid_ = false;
}

// The tiles a rectangle overlaps, [c0, c1) × [r0, r1); false when it misses the buffer.
bool DamageMap::TileRange(const Rect& rect, int& c0, int& r0, int& c1, int& r1) const {
  const Rect clipped = Intersect(rect, Rect{0, 0, width_, height_});
  if (clipped.Empty()) return false;
  c0 = clipped.left / kTileWidth;
  r0 = clipped.top / kTileHeight;
  c1 = (clipped.right + kTileWidth - 1) / kTileWidth;
  r1 = (clipped.bottom + kTileHeight - 1) / kTileHeight;
  return true;
}

void DamageMap::Mark(const Rect& rect) {
  int c0, r0, c1, r1;
  if (!TileRange(rect, c0, r0, c1, r1)) return;
  const int span = c1 - c0;
  for (int r = r0; r < r1; ++r) {
    uint8_t* row = tiles_.data() + static_cast<size_t>(r) * columns_ + c0;
    // Most marks are a tile or two wide (a glyph column, a star): stored directly, since a
    // call to fill them costs more than they do.
    switch (span) {
      case 3:
        row[2] = 1;
        [[fallthrough]];
      case 2:
        row[1] = 1;
        [[fallthrough]];
      case 1:
        row[0] = 1;
        break;
      default:
        std::memset(row, 1, static_cast<size_t>(span));
    }
  }
  any_ = true;
  rectsValid_ = false;
}

// Greedy rectangles in tile order: from the first damaged tile not yet taken, as far right as
// the tiles are damaged, then as far down as the whole span is. Few and large rectangles: every
// item is drawn again once per rectangle it overlaps. Rows are searched a run at a time (most
// tiles are undamaged), and the tiles below a new rectangle's span are never taken yet: a
// rectangle taken before it either started in an earlier row, and then also holds the tiles
// above them in this row, which are free, or lies wholly to its left.
const std::vector<Rect>& DamageMap::Rects() {
  if (rectsValid_) return rects_;
  rects_.clear();
  rectEndColumn_.clear();
  rectAt_.assign(tiles_.size(), kNoRect);
  const auto rowAt = [&](int r) { return tiles_.data() + static_cast<size_t>(r) * columns_; };
  for (int r = 0; r < rows_ && any_; ++r) {
    const uint8_t* row = rowAt(r);
    const int32_t* taken = rectAt_.data() + static_cast<size_t>(r) * columns_;
    for (int c = 0; c < columns_;) {
      c = static_cast<int>(Find(row + c, row + columns_, 1) - row);
      if (c == columns_) break;
      if (taken[c] != kNoRect) {
        c = rectEndColumn_[taken[c]];
        continue;
      }
      int right = c + 1;
      while (right < columns_ && row[right] != 0 && taken[right] == kNoRect) ++right;
      int bottom = r + 1;
      while (bottom < rows_ &&
             Find(rowAt(bottom) + c, rowAt(bottom) + right, 0) == rowAt(bottom) + right)
        ++bottom;
      const auto id = static_cast<int32_t>(rects_.size());
      for (int below = r; below < bottom; ++below)
        std::fill_n(rectAt_.begin() + static_cast<ptrdiff_t>(below) * columns_ + c, right - c, id);
      rectEndColumn_.push_back(right);
      rects_.push_back(Rect{c * kTileWidth, r * kTileHeight, std::min(right * kTileWidth, width_),
                            std::min(bottom * kTileHeight, height_)});
      c = right;
    }
  }
  seen_.assign(rects_.size(), 0);
  lookup_ = 0;
  rectsValid_ = true;
  return rects_;
}

// Starts a RectsUnder call; false when there is no rectangle at all.
bool DamageMap::NewLookup() {
  Rects();
  if (rects_.empty()) return false;
  if (++lookup_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    lookup_ = 1;
  }
  return true;
}

void DamageMap::RectsUnder(const Rect& bounds, std::vector<uint32_t>& ids) {
  ids.clear();
  int c0, r0, c1, r1;
  if (!NewLookup() || !TileRange(bounds, c0, r0, c1, r1)) return;
  const int64_t tiles = int64_t{c1 - c0} * (r1 - r0);
  if (tiles > kTilesPerRectForScan * static_cast<int64_t>(rects_.size())) {
    for (uint32_t id = 0; id < rects_.size(); ++id)
      if (!Intersect(rects_[id], bounds).Empty()) ids.push_back(id);
    return;
  }
  for (int r = r0; r < r1; ++r) {
    const int32_t* row = rectAt_.data() + static_cast<size_t>(r) * columns_;
    for (int c = c0; c < c1;) {
      const int32_t id = row[c];
      if (id == kNoRect) {
        ++c;
        continue;
      }
      if (seen_[id] != lookup_) {
        seen_[id] = lookup_;
        ids.push_back(static_cast<uint32_t>(id));
      }
      c = rectEndColumn_[id];  // the rest of this row of the rectangle holds the same id
    }
  }
}

int64_t DamageMap::Area() {
  int64_t area = 0;
  for (const Rect& r : Rects()) area += static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
  return area;
}

}  // namespace soft
