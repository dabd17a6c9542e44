// SPDX-License-Identifier: MIT
// The rendering surface: a Direct3D 9 device of its own on the window, cleared black once. It
// is the gate that tells the launcher whether Direct3D can run on the window at all; the
// engine's own device draws every frame the user sees, so this one never presents.
#include "host/common/surface_device.h"
#include "host/host.h"
#include "host/sdl/host_state.h"

namespace host {
namespace {

common::SurfaceDevice& Surface() {
  static common::SurfaceDevice surface;
  return surface;
}

}  // namespace

int OpenRenderSurface(HWND window, int /*x*/, int /*y*/, int width, int height, int /*stretch*/,
                      int /*rightOffset*/, int /*bottomOffset*/, int flipMode) {
  // The surface fills the whole window (position, stretch and offsets only placed the child area
  // that the Windows toolkit makes for it), so only its size matters.
  sdl::CloseRenderSurface();
  if (!sdl::IsHostWindow(window) || width <= 0 || height <= 0) return 0;
  return Surface().Open(window, width, height, flipMode) ? 1 : 0;
}

void sdl::CloseRenderSurface() {
  Surface().Close();
}

}  // namespace host
