// SPDX-License-Identifier: MIT
// Present and the back buffer as a surface.
#include <SDL.h>

#include <algorithm>
#include <string>

#include "soft/device.h"
#include "soft/presenter.h"
#include "soft/surface.h"

namespace soft {
namespace {

std::string Describe(const RECT* rect) {
  if (rect == nullptr) return "none";
  return std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
         std::to_string(rect->right) + "," + std::to_string(rect->bottom);
}

// SDL wants a width and height where RECT has right and bottom edges: 10,20,110,70 becomes x 10, y
// 20, 100 wide, 50 high.
SDL_Rect ToSdl(const RECT& rect) {
  return SDL_Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Inverted rectangles count as empty too, so a negative width or height never gets as far as
// ToSdl.
bool IsEmpty(const RECT& rect) {
  return rect.right <= rect.left || rect.bottom <= rect.top;
}

// What changed inside the source: what the device redrew, within the bounding box of the
// application's dirty region when it gives one.
void ChangedParts(const RECT& source, const RGNDATA* dirty, const std::vector<Rect>& redrawn,
                  std::vector<Rect>& changed) {
  Rect limit{source.left, source.top, source.right, source.bottom};
  if (dirty != nullptr) {
    const RECT& bound = dirty->rdh.rcBound;
    limit = Intersect(limit, Rect{bound.left, bound.top, bound.right, bound.bottom});
  }
  // The caller passes the same vector every frame; clearing it lets its storage be used again.
  changed.clear();
  for (const Rect& rect : redrawn) {
    const Rect part = Intersect(rect, limit);
    if (!part.Empty()) changed.push_back(part);
  }
}

}  // namespace

HRESULT Device::Present(CONST RECT* pSourceRect, CONST RECT* pDestRect, HWND hDestWindowOverride,
                        CONST RGNDATA* pDirtyRegion) {
  // Presenting runs every frame and allocates nothing unless someone reads the journal.
  if (journalOn_)
    AddJournal("Present src=" + Describe(pSourceRect) + " dst=" + Describe(pDestRect));
  // Comes before every early return, so the recorded frame is ended even when the call then fails,
  // and before Damage() is read below.
  recorder_.Resolve();
  ++backBuffer_.version;
  // Zero means nothing is scheduled. With 3, the third Present from then on forces the loss and
  // already fails itself.
  if (scheduledLoss_.afterPresentations > 0 && --scheduledLoss_.afterPresentations == 0)
    ForceLoss(scheduledLoss_.presentations);
  if (loss_ != Loss::kNone) {
    // The Present that forced the loss counts as well: a loss of 2 presentations covers this call
    // and the next, after which the device waits for Reset. Until that succeeds, Present keeps
    // returning D3DERR_DEVICELOST.
    if (loss_ == Loss::kLost && forcedPresentations_ > 0 && --forcedPresentations_ == 0) {
      loss_ = Loss::kNotReset;
    }
    UpdateLoss();
    return D3DERR_DEVICELOST;
  }
  const RECT whole{0, 0, backBuffer_.width, backBuffer_.height};
  const RECT source = pSourceRect != nullptr ? *pSourceRect : whole;
  // Tested before emptiness, so an empty source outside the back buffer is still an error. Edges
  // equal to the buffer's size are allowed.
  if (source.left < 0 || source.top < 0 || source.right > whole.right ||
      source.bottom > whole.bottom) {
    return D3DERR_INVALIDCALL;
  }
  if (IsEmpty(source) || (pDestRect != nullptr && IsEmpty(*pDestRect))) return D3D_OK;

  Presenter* presenter = presenter_.get();
  if (hDestWindowOverride != nullptr) {
    // Kept, so that what was shown there stays until the next presentation replaces it.
    overridePresenter_ = Presenter::ForWindow(reinterpret_cast<SDL_Window*>(hDestWindowOverride));
    if (overridePresenter_ == nullptr) return D3DERR_INVALIDCALL;
    presenter = overridePresenter_.get();
  }
  SDL_Rect destination{};
  if (pDestRect != nullptr) destination = ToSdl(*pDestRect);
  const bool wait = parameters_.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
  ChangedParts(source, pDirtyRegion, recorder_.Damage(), changed_);
  // A failed show counts as a real loss, with no forced count: UpdateLoss ends it once the window
  // is alive, and Reset must follow.
  if (!presenter->Show(backBuffer_, ToSdl(source), changed_,
                       pDestRect != nullptr ? &destination : nullptr, wait)) {
    LoseDevice();
    return D3DERR_DEVICELOST;
  }
  return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type,
                              IDirect3DSurface9** ppBackBuffer) {
  if (ppBackBuffer == nullptr) return D3DERR_INVALIDCALL;
  *ppBackBuffer = nullptr;
  if (iSwapChain != 0 || iBackBuffer >= parameters_.BackBufferCount ||
      Type != D3DBACKBUFFER_TYPE_MONO) {
    return D3DERR_INVALIDCALL;
  }
  // The reference belongs to the caller, who must release it before Reset, which fails while the
  // surface is referenced.
  backBufferSurface_->AddRef();
  *ppBackBuffer = backBufferSurface_.get();
  return D3D_OK;
}

}  // namespace soft
