// The rendering surface: a Direct3D 9 device of its own on the window, cleared black once. It
// is the gate that tells the launcher whether Direct3D can run on the window at all; the
// engine's own device draws every frame the user sees, so this one never presents.
#include "host/host.h"
#include "host/sdl/host_state.h"

#include <d3d9.h>

namespace host {
namespace {

constexpr D3DCOLOR kBlack = 0xFF000000;

struct RenderSurface {
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;
};

RenderSurface& Surface() {
  static RenderSurface surface;
  return surface;
}

D3DPRESENT_PARAMETERS PresentParameters(HWND window, int width, int height, int flipMode) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = static_cast<UINT>(width);
  parameters.BackBufferHeight = static_cast<UINT>(height);
  parameters.BackBufferFormat = D3DFMT_UNKNOWN;  // the display's format, as windowed mode wants
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  parameters.hDeviceWindow = window;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = FALSE;
  parameters.PresentationInterval =
      flipMode != 0 ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  return parameters;
}

}  // namespace

int OpenRenderSurface(HWND window, int /*x*/, int /*y*/, int width, int height, int /*stretch*/,
                      int /*rightOffset*/, int /*bottomOffset*/, int flipMode) {
  // The surface fills the whole window (position, stretch and offsets only placed the child area
  // that the Windows toolkit makes for it), so only its size matters.
  sdl::CloseRenderSurface();
  if (!sdl::IsHostWindow(window) || width <= 0 || height <= 0) return 0;
  RenderSurface& surface = Surface();
  surface.direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (surface.direct3d == nullptr) return 0;
  D3DPRESENT_PARAMETERS parameters = PresentParameters(window, width, height, flipMode);
  const HRESULT created = surface.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                                         &parameters, &surface.device);
  if (FAILED(created) || surface.device == nullptr) {
    surface.device = nullptr;
    sdl::CloseRenderSurface();
    return 0;
  }
  surface.device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  return 1;
}

void sdl::CloseRenderSurface() {
  RenderSurface& surface = Surface();
  if (surface.device != nullptr) surface.device->Release();
  if (surface.direct3d != nullptr) surface.direct3d->Release();
  surface = RenderSurface{};
}

}  // namespace host
