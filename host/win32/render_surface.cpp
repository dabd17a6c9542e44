// SPDX-License-Identifier: MIT
// The rendering surface: a child area of the window with a Direct3D 9 device of its own,
// cleared black. It is the gate that tells the launcher whether Direct3D can run on the window
// at all; the engine's own device draws every frame the user sees, on the window itself.
#include "host/common/surface_device.h"
#include "host/host.h"
#include "host/win32/host_state.h"

namespace host {
namespace {

constexpr const char* kSurfaceClass = "ZantoloSurface";

struct RenderSurface {
  HWND area = nullptr;
  HWND parent = nullptr;
  bool stretch = false;
  int rightOffset = 0;
  int bottomOffset = 0;
  common::SurfaceDevice device;
};

RenderSurface& Surface() {
  static RenderSurface surface;
  return surface;
}

// Repaints show the black back buffer; nothing else is ever drawn here.
LRESULT CALLBACK SurfaceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Surface().device.Present();
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int OpenRenderSurface(HWND window, int x, int y, int width, int height, int stretch,
                      int rightOffset, int bottomOffset, int flipMode) {
  win32::CloseRenderSurface();
  if (win32::IsHostWindow(window)) win32::RequireDirectXRuntime(window);
  if (!win32::IsHostWindow(window) || width <= 0 || height <= 0 ||
      !win32::RegisterWindowClassOnce(kSurfaceClass, SurfaceProcedure, nullptr)) {
    return 0;
  }
  RenderSurface& surface = Surface();
  surface.area = CreateWindowExA(0, kSurfaceClass, "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                                 window, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (surface.area == nullptr) return 0;
  surface.parent = window;
  surface.stretch = stretch != 0;
  surface.rightOffset = rightOffset;
  surface.bottomOffset = bottomOffset;
  win32::FitRenderSurface(window);
  if (!surface.device.Open(surface.area, width, height, flipMode)) {
    win32::CloseRenderSurface();
    return 0;
  }
  surface.device.Present();
  return 1;
}

void win32::FitRenderSurface(HWND window) {
  RenderSurface& surface = Surface();
  if (surface.area == nullptr || !surface.stretch || window != surface.parent) return;
  RECT client{};
  GetClientRect(window, &client);
  RECT area{};
  GetWindowRect(surface.area, &area);
  MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&area), 2);
  const LONG width = client.right - surface.rightOffset - area.left;
  const LONG height = client.bottom - surface.bottomOffset - area.top;
  if (width > 0 && height > 0)
    SetWindowPos(surface.area, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

void win32::CloseRenderSurface() {
  RenderSurface& surface = Surface();
  surface.device.Close();
  if (surface.area != nullptr) DestroyWindow(surface.area);
  surface.area = nullptr;
  surface.parent = nullptr;
}

}  // namespace host
