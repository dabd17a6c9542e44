// The last item of a frame drawn over a snapshot of all the items before it. When the frame's
// last draw changes every frame (a model turning in front of still pictures), the pixels it
// left and the ones it reaches would otherwise be drawn again from every item under them, all
// over the box it moves in. With the snapshot they are a copy: only the damage of the items
// before it is drawn again (and saved into the snapshot), then the last item over everything.
#include "soft/device.h"

namespace soft {

// The snapshot stands for the previous frame's items but the last, and both frames have a
// last item after their first (the full clear the snapshot starts from).
bool Device::UnderLastHoldsPrevious() {
  constexpr size_t kFewestItems = 2;
  return current_.items.size() >= kFewestItems && previous_.items.size() >= kFewestItems &&
         underLast_.Items() + size_t{1} == previous_.items.size() && underLast_.Fits(RawTarget());
}

// The back buffer shows the previous frame: where its last item was, the snapshot gives back
// what lay under it, and then the whole buffer holds the previous frame's other items. Drawing
// again where those changed (damage_, which the comparison left without the last items) makes
// it hold this frame's, which the snapshot takes in there; the last item then goes on top, and
// where it was and is now is shown again as well.
void Device::RedrawAroundLast() {
  const RenderTarget target = RawTarget();
  const ScreenRect left = previous_.items.back().bounds;
  const size_t last = current_.items.size() - 1;
  underLast_.Restore(target, left);
  RedrawDamage(last);
  for (const ScreenRect& rect : damage_.Rects()) underLast_.Save(target, rect);
  underLast_.NowHolds(static_cast<uint32_t>(last));
  SpriteSetupSlot unclipped;
  ExecuteInRun(current_.items[last], target, unclipped);
  damage_.Mark(left);
  damage_.Mark(current_.items[last].bounds);
}

// After a frame redrawn the usual way the snapshot no longer matches; it is drawn again when
// the last item has changed in this frame and the one before, as a model that keeps turning
// does, and not for one that moved once.
void Device::KeepUnderLast(bool lastChanged) {
  const size_t items = current_.items.size();
  if (!lastChanged || !lastItemChanged_ || items < 2) {
    underLast_.Drop();
    return;
  }
  const RenderTarget snapshot = underLast_.Begin(RawTarget(), static_cast<uint32_t>(items - 1));
  for (size_t i = 0; i + 1 < items; ++i) Execute(current_.items[i], snapshot);
}

}  // namespace soft
