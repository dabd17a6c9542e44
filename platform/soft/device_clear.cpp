// SPDX-License-Identifier: MIT
// Clear: the colour and/or depth of the viewport, or of the given rectangles within it.
#include <algorithm>
#include <cstring>

#include "soft/device.h"
#include "soft/pipeline/row_prefetch.h"

namespace soft {
namespace {

constexpr DWORD kClearFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
constexpr float kDepthScale = 65535.0f;

// One row is filled value by value, the others are copies of it: a clear runs every frame, and
// copying rows costs about what memset does, in every build.
template <class T>
void Fill(T* buffer, int pitch, const Rect& area, T value) {
  T* first = buffer + static_cast<size_t>(area.top) * pitch + area.left;
  const auto width = static_cast<size_t>(area.right - area.left);
  std::fill_n(first, width, value);
  const auto bytes = static_cast<ptrdiff_t>(width * sizeof(T));
  for (int y = area.top + 1; y < area.bottom; ++y) {
    T* row = first + static_cast<size_t>(y - area.top) * pitch;
    if (y + pipeline::kRowsAhead < area.bottom)
      pipeline::PrefetchRow(row + pipeline::kRowsAhead * pitch, bytes, true);
    std::memcpy(row, first, width * sizeof(T));
  }
}

}  // namespace

HRESULT Device::Clear(DWORD Count, CONST D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                      DWORD /*Stencil*/) {
  if (Flags == 0 || (Flags & ~kClearFlags) != 0 || (Count == 0) != (pRects == nullptr)) {
    return D3DERR_INVALIDCALL;
  }
  const bool depth = (Flags & D3DCLEAR_ZBUFFER) != 0;
  // A D16 depth buffer has no stencil bits to clear.
  if ((Flags & D3DCLEAR_STENCIL) != 0 || (depth && depthBuffer_.empty())) {
    return D3DERR_INVALIDCALL;
  }
  if (depth && !(Z >= 0.0f && Z <= 1.0f)) return D3DERR_INVALIDCALL;
  if (!recorder_.RecordClear(state_, Count, pRects, Flags, Color, Z))
    ClearTarget(RawTarget(), state_.viewport, Count, pRects, Flags, Color, Z);
  return D3D_OK;
}

void ClearTarget(const RenderTarget& target, const D3DVIEWPORT9& v, DWORD count,
                 const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z) {
  const Rect bounds = Intersect(Rect{0, 0, target.width, target.height}, target.clip);
  const Rect viewport =
      Intersect(bounds, Rect{static_cast<int>(v.X), static_cast<int>(v.Y),
                             static_cast<int>(v.X + v.Width), static_cast<int>(v.Y + v.Height)});
  const bool depth = (flags & D3DCLEAR_ZBUFFER) != 0 && target.depth != nullptr;
  const auto depthValue = static_cast<uint16_t>(z * kDepthScale + 0.5f);
  const auto clear = [&](const Rect& area) {
    if (area.Empty()) return;
    if ((flags & D3DCLEAR_TARGET) != 0)
      Fill<uint32_t>(target.color, target.colorPitch, area, color);
    if (depth) Fill<uint16_t>(target.depth, target.depthPitch, area, depthValue);
  };
  if (count == 0) {
    clear(viewport);
    return;
  }
  for (DWORD i = 0; i < count; ++i) {
    const D3DRECT& r = rects[i];
    clear(Intersect(viewport, Rect{r.x1, r.y1, r.x2, r.y2}));
  }
}

}  // namespace soft
