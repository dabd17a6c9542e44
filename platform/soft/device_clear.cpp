// Clear: the colour and/or depth of the viewport, or of the given rectangles within it.
#include <algorithm>
#include <cstring>

#include "soft/device.h"

namespace soft {
namespace {

constexpr DWORD kClearFlags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
constexpr float kDepthScale = 65535.0f;

struct Area {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Empty() const { return right <= left || bottom <= top; }
};

Area Intersect(const Area& a, const Area& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// One row is filled value by value, the others are copies of it: a clear runs every frame, and
// copying rows costs about what memset does, in every build.
template <class T>
void Fill(T* buffer, int pitch, const Area& area, T value) {
  T* first = buffer + static_cast<size_t>(area.top) * pitch + area.left;
  const auto width = static_cast<size_t>(area.right - area.left);
  std::fill_n(first, width, value);
  for (int y = area.top + 1; y < area.bottom; ++y) {
    std::memcpy(first + static_cast<size_t>(y - area.top) * pitch, first, width * sizeof(T));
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

  const D3DVIEWPORT9& v = state_.viewport;
  const Area viewport{static_cast<int>(v.X), static_cast<int>(v.Y), static_cast<int>(v.X + v.Width),
                      static_cast<int>(v.Y + v.Height)};
  const auto depthValue = static_cast<uint16_t>(Z * kDepthScale + 0.5f);
  const auto clear = [&](const Area& area) {
    if (area.Empty()) return;
    if ((Flags & D3DCLEAR_TARGET) != 0) {
      Fill<uint32_t>(backBuffer_.texels.data(), backBuffer_.width, area, Color);
    }
    if (depth) Fill<uint16_t>(depthBuffer_.data(), backBuffer_.width, area, depthValue);
  };
  if (Count == 0) {
    clear(viewport);
    return D3D_OK;
  }
  for (DWORD i = 0; i < Count; ++i) {
    const D3DRECT& r = pRects[i];
    clear(Intersect(viewport, Area{r.x1, r.y1, r.x2, r.y2}));
  }
  return D3D_OK;
}

}  // namespace soft
