// SPDX-License-Identifier: MIT
#include "launcher_window.h"

#include "engine/engine.h"
#include "host/host.h"

namespace testbed {
namespace {

// Brings up the launcher's window as window 0 and, on request, the engine's graphics on it.
constexpr int kWindow = 0;

}  // namespace

HWND OpenLauncherWindow(const char* title, Screen screen) {
  // The driver choice may change the environment, which SDL reads as its video starts, so it comes
  // before InitHost.
  ChooseVideoDriver(screen);
  host::InitHost();
  if (!host::OpenHostWindow(
          kWindow, 0, 0, kWidth, kHeight, title,
          host::kWindowTitleBar | host::kWindowSystemMenu | host::kWindowCentred)) {
    return nullptr;
  }
  return host::WindowHandle(kWindow);
}

bool OpenEngine(const char* title, Screen screen) {
  const HWND window = OpenLauncherWindow(title, screen);
  // A null window stops here and never reaches OpenGraphics.
  return window != nullptr && engine::OpenGraphics(window) == engine::kOpenOk;
}

D3DPRESENT_PARAMETERS EnginePresentation(HWND window) {
  return engine::WindowedPresentation(window, D3DFMT_X8R8G8B8);
}

}  // namespace testbed
