// SPDX-License-Identifier: MIT
#include "pixels.h"

namespace testbed {

// Copies a surface's pixels out under a lock into rows packed without padding, and answers empty
// Pixels when a call on the way fails.
Pixels ReadSurface(IDirect3DSurface9* surface, DWORD lockFlags) {
  Pixels out;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  if (FAILED(surface->GetDesc(&desc)) || FAILED(surface->LockRect(&locked, nullptr, lockFlags))) {
    return out;
  }
  out.width = static_cast<int>(desc.Width);
  out.height = static_cast<int>(desc.Height);
  out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
  for (UINT y = 0; y < desc.Height; ++y) {
    // Pitch counts bytes and may exceed the row's width, so the step is made on a byte pointer.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                        static_cast<size_t>(y) * locked.Pitch);
    out.pixels.insert(out.pixels.end(), row, row + desc.Width);
  }
  surface->UnlockRect();
  return out;
}

Pixels ReadBackBuffer(IDirect3DDevice9* device, DWORD lockFlags) {
  IDirect3DSurface9* backBuffer = nullptr;
  if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) {
    return {};
  }
  Pixels pixels = ReadSurface(backBuffer, lockFlags);
  // GetBackBuffer added this reference; the pixels are already copied.
  backBuffer->Release();
  return pixels;
}

Pixels ColourOnly(Pixels pixels) {
  // 0xFF102030 becomes 0x00102030, so pixels that differ only in the top byte compare equal.
  for (uint32_t& pixel : pixels.pixels) pixel &= 0x00FFFFFFu;
  return pixels;
}

}  // namespace testbed
