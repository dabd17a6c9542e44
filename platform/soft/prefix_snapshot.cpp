// SPDX-License-Identifier: MIT
#include "soft/prefix_snapshot.h"

#include <cstring>

#include "soft/pipeline/row_prefetch.h"

namespace soft {
namespace {

// Rows of a rectangle, a page apart: the lines two rows ahead are asked for, as the clear does.
template <class T>
void CopyRows(const T* from, T* to, int pitch, const Rect& rect) {
  const auto width = static_cast<size_t>(rect.right - rect.left);
  const auto bytes = static_cast<ptrdiff_t>(width * sizeof(T));
  // Index of the rectangle's first pixel: with a pitch of 640, top 2 and left 10 give 1290. Both
  // buffers are indexed alike, so they must share one pitch, counted in elements.
  const size_t first = static_cast<size_t>(rect.top) * pitch + rect.left;
  for (int y = rect.top; y < rect.bottom; ++y) {
    const size_t at = first + static_cast<size_t>(y - rect.top) * pitch;
    // The last rows have nothing of the rectangle that far below them, so nothing is prefetched
    // for them.
    if (y + pipeline::kRowsAhead < rect.bottom) {
      pipeline::PrefetchRow(from + at + pipeline::kRowsAhead * pitch, bytes, false);
      pipeline::PrefetchRow(to + at + pipeline::kRowsAhead * pitch, bytes, true);
    }
    std::memcpy(to + at, from + at, width * sizeof(T));
  }
}

}  // namespace

// The returned target points into this object's vectors, so a later call that resizes them can
// leave it dangling. Resizing to the same size keeps the old pixels, hence the caller's full
// clear. Items() reports the new count at once, before anything is drawn.
RenderTarget PrefixSnapshot::Begin(const RenderTarget& like, uint32_t items) {
  width_ = like.width;
  height_ = like.height;
  hasDepth_ = like.depth != nullptr;
  const size_t pixels = static_cast<size_t>(width_) * height_;
  colour_.resize(pixels);
  depth_.resize(hasDepth_ ? pixels : 0);
  items_ = items;
  RenderTarget target;
  target.color = colour_.data();
  target.colorPitch = width_;
  target.depth = hasDepth_ ? depth_.data() : nullptr;
  target.depthPitch = hasDepth_ ? width_ : 0;
  target.width = width_;
  target.height = height_;
  return target;
}

// The pitches must equal the width because Restore copies with a single pitch for both sides. The
// item count plays no part here; callers check Items() separately.
bool PrefixSnapshot::Fits(const RenderTarget& target) const {
  return target.width == width_ && target.height == height_ &&
         (target.depth != nullptr) == hasDepth_ && target.colorPitch == width_ &&
         (!hasDepth_ || target.depthPitch == width_);
}

// Relies on Fits having been true for this target: neither its size nor its depth pointer is
// checked again.
void PrefixSnapshot::Restore(const RenderTarget& target, const Rect& rect) const {
  const Rect inside = Intersect(rect, Rect{0, 0, width_, height_});
  if (inside.Empty()) return;
  CopyRows(colour_.data(), target.color, width_, inside);
  if (hasDepth_) CopyRows(depth_.data(), target.depth, width_, inside);
}

}  // namespace soft
