// SPDX-License-Identifier: MIT
// Pixels read back through the published API (GetBackBuffer, LockRect), as 32-bit words, rows
// top first: a back buffer's X8R8G8B8 or a texture's A8R8G8B8.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace testbed {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // Out of range (or nothing read) answers a value no test writes.
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xDEADBEEF;
    return pixels[static_cast<size_t>(y) * width + x];
  }
};

// Empty when the surface cannot be locked. D3DLOCK_READONLY reads without writing, so the
// damage-tracking device keeps the next frame a tracked one; a plain lock counts as a write.
Pixels ReadSurface(IDirect3DSurface9* surface, DWORD lockFlags);
Pixels ReadBackBuffer(IDirect3DDevice9* device, DWORD lockFlags);

// The colour channels alone: the top byte of an X8R8G8B8 pixel is unused.
Pixels ColourOnly(Pixels pixels);

}  // namespace testbed
