// SPDX-License-Identifier: MIT
#include "soft/d3dx/texture_fill.h"

#include <cstring>

namespace soft::d3dx {
namespace {

// Copies 32-bit pictures into texture levels and turns key-coloured texels transparent.
// FillTexture passes each picture to FillLevel, which checks its size, locks the level, copies row
// by row and unlocks. Keying works on the picture itself, so it has to come before the copy.
constexpr uint32_t kTransparentBlack = 0x00000000u;
constexpr uint32_t kUnusedByte = 0xFF000000u;

HRESULT FillLevel(IDirect3DTexture9* texture, UINT level, bool unusedAlpha,
                  const Picture& picture) {
  // The copy below takes its extent from the picture, so a level of another size is refused before
  // it is locked.
  D3DSURFACE_DESC desc{};
  if (FAILED(texture->GetLevelDesc(level, &desc)) ||
      desc.Width != static_cast<UINT>(picture.width) ||
      desc.Height != static_cast<UINT>(picture.height))
    return D3DERR_INVALIDCALL;
  D3DLOCKED_RECT locked{};
  HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
  if (FAILED(hr)) return hr;
  auto* rows = static_cast<uint8_t*>(locked.pBits);
  for (int y = 0; y < picture.height; ++y) {
    // Rows are stepped by Pitch in bytes, since a locked row may be longer than width * 4.
    auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * locked.Pitch);
    std::memcpy(row, picture.texels.data() + static_cast<size_t>(y) * picture.width,
                static_cast<size_t>(picture.width) * sizeof(uint32_t));
    if (unusedAlpha)
      for (int x = 0; x < picture.width; ++x) row[x] |= kUnusedByte;
  }
  return texture->UnlockRect(level);
}

}  // namespace

void ApplyColourKey(Picture& picture, D3DCOLOR key) {
  if (key == 0) return;
  // Alpha takes part in the match: key 0xFFFF00FF leaves a texel 0x80FF00FF alone.
  for (uint32_t& texel : picture.texels)
    if (texel == key) texel = kTransparentBlack;
}

HRESULT FillTexture(IDirect3DTexture9* texture, D3DFORMAT format,
                    const std::vector<Picture>& levels) {
  for (UINT level = 0; level < levels.size(); ++level) {
    HRESULT hr = FillLevel(texture, level, format == D3DFMT_X8R8G8B8, levels[level]);
    // Stops at the first failure; levels already filled keep their new contents.
    if (FAILED(hr)) return hr;
  }
  return D3D_OK;
}

}  // namespace soft::d3dx
