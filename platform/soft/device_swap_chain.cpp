// SPDX-License-Identifier: MIT
// The back buffer, the depth buffer and the presenter, made from the presentation parameters at
// CreateDevice and again at every Reset.
#include <SDL.h>

#include <algorithm>

#include "soft/adapter.h"
#include "soft/device.h"
#include "soft/presenter.h"
#include "soft/surface.h"

namespace soft {
namespace {

// Turns presentation parameters into the buffers and presenter a device draws with, in two steps.
// CompleteParameters replaces zero or unknown fields with real values and refuses what the device
// does not offer; BuildSwapChain then allocates from the result without checking it again, so it
// has to be given completed parameters. Both find the window through WindowFor, so they agree on
// which one is meant.
constexpr uint16_t kFarthestDepth = 0xFFFF;
constexpr UINT kBackBuffers = 1;  // the only back buffer count the device offers

bool IsWindowedInterval(UINT interval) {
  return interval == D3DPRESENT_INTERVAL_DEFAULT || interval == D3DPRESENT_INTERVAL_ONE ||
         interval == D3DPRESENT_INTERVAL_IMMEDIATE;
}

bool IsSwapEffect(D3DSWAPEFFECT effect) {
  return effect == D3DSWAPEFFECT_DISCARD || effect == D3DSWAPEFFECT_FLIP ||
         effect == D3DSWAPEFFECT_COPY;
}

}  // namespace

// The device window wins over the focus window. The HWND is really an SDL_Window pointer under
// another type, so a native window handle must not be passed here.
SDL_Window* Device::WindowFor(const D3DPRESENT_PARAMETERS& parameters) const {
  HWND window = parameters.hDeviceWindow != nullptr ? parameters.hDeviceWindow : focusWindow_;
  return reinterpret_cast<SDL_Window*>(window);
}

// Works in place, and a refusal does not undo fields already filled in: a BackBufferCount of 0 may
// come back as 1 together with an error.
HRESULT Device::CompleteParameters(D3DPRESENT_PARAMETERS& parameters) const {
  SDL_Window* window = WindowFor(parameters);
  // SDL gives ID 0 for a pointer it does not recognise as a window, so this catches more than
  // null.
  if (window == nullptr || SDL_GetWindowID(window) == 0) return D3DERR_INVALIDCALL;
  // Exclusive full-screen modes are not offered: the device always shares the desktop.
  if (!parameters.Windowed) return D3DERR_NOTAVAILABLE;
  if (parameters.BackBufferCount == 0) parameters.BackBufferCount = kBackBuffers;
  if (parameters.BackBufferCount > kBackBuffers || !IsSwapEffect(parameters.SwapEffect) ||
      parameters.MultiSampleType != D3DMULTISAMPLE_NONE ||
      parameters.FullScreen_RefreshRateInHz != 0 ||
      !IsWindowedInterval(parameters.PresentationInterval)) {
    return D3DERR_INVALIDCALL;
  }
  // Filled in before the format check below, so the desktop's format has to pass it too.
  if (parameters.BackBufferFormat == D3DFMT_UNKNOWN) {
    parameters.BackBufferFormat = DesktopDisplayMode().Format;
  }
  if (!IsBackBufferFormat(parameters.BackBufferFormat)) return D3DERR_INVALIDCALL;
  if (parameters.EnableAutoDepthStencil && parameters.AutoDepthStencilFormat != D3DFMT_D16) {
    return D3DERR_INVALIDCALL;
  }
  // Each zero side is taken from the window separately: width 640 and height 0 on an 800×600 pixel
  // window give 640×600. The minimum of 1 keeps a window without area from producing an empty
  // buffer.
  if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    if (parameters.BackBufferWidth == 0) parameters.BackBufferWidth = std::max(1, width);
    if (parameters.BackBufferHeight == 0) parameters.BackBufferHeight = std::max(1, height);
  }
  if (parameters.BackBufferWidth > kMaxSurfaceSide ||
      parameters.BackBufferHeight > kMaxSurfaceSide) {
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

HRESULT Device::BuildSwapChain(const D3DPRESENT_PARAMETERS& parameters) {
  // Held in a local until it is known to be usable, so a failure here leaves the current presenter
  // and buffers as they were.
  auto presenter = Presenter::ForWindow(WindowFor(parameters));
  if (presenter == nullptr) return D3DERR_NOTAVAILABLE;
  if (presenter->IsLost() && !presenter->Rebuild()) return D3DERR_DEVICELOST;
  presenter_ = std::move(presenter);

  const int width = static_cast<int>(parameters.BackBufferWidth);
  const int height = static_cast<int>(parameters.BackBufferHeight);
  // Widening the first factor makes the product a size_t multiplication instead of an int one.
  const size_t pixels = static_cast<size_t>(width) * height;
  backBuffer_.width = width;
  backBuffer_.height = height;
  backBuffer_.texels.assign(pixels, 0);
  depthBuffer_.clear();
  if (parameters.EnableAutoDepthStencil) depthBuffer_.assign(pixels, kFarthestDepth);
  // clear keeps the vector's capacity, so without this a device rebuilt without a depth buffer
  // would hold on to the old memory.
  depthBuffer_.shrink_to_fit();

  D3DSURFACE_DESC desc{};
  desc.Format = parameters.BackBufferFormat;
  desc.Type = D3DRTYPE_SURFACE;
  desc.Usage = D3DUSAGE_RENDERTARGET;
  desc.Pool = D3DPOOL_DEFAULT;
  desc.MultiSampleType = D3DMULTISAMPLE_NONE;
  desc.Width = parameters.BackBufferWidth;
  desc.Height = parameters.BackBufferHeight;
  const bool lockable = (parameters.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
  // The surface is given the address of backBuffer_, not a copy, so it shows the same pixels that
  // drawing writes.
  backBufferSurface_ = std::make_unique<Surface>(this, this, &backBuffer_, desc, lockable);
  parameters_ = parameters;
  // Comes after both buffers are sized, because resizing may move their storage and leave earlier
  // pointers dangling.
  recorder_.Attach(RawTarget());
  // The pixels were just overwritten, so the version has to change; adding to it avoids returning
  // to an earlier number.
  backBuffer_.version += 2;
  return D3D_OK;
}

}  // namespace soft
