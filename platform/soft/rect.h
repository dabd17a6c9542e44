// SPDX-License-Identifier: MIT
// A rectangle of pixels, the one the whole device speaks of: what drawing may touch (the
// viewport, a target's clip), what an item may write, what a frame has to redraw and show.
#pragma once

#include <algorithm>

namespace soft {

// Pixels [left, right) × [top, bottom); empty when right ≤ left or bottom ≤ top.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

}  // namespace soft
