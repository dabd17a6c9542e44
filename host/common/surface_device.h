// SPDX-License-Identifier: MIT
// The rendering surface's own Direct3D 9 device, the same on every system: windowed, a back
// buffer of the surface's size, copied on presentation, no depth buffer, cleared black.
#pragma once

#include <d3d9.h>

namespace host::common {

class SurfaceDevice {
 public:
  // Creates the device on window and clears it black; false (and nothing held) on failure.
  bool Open(HWND window, int width, int height, int flipMode);
  void Close();
  // Shows the black back buffer again, e.g. when the area is repainted.
  void Present();

 private:
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
};

}  // namespace host::common
