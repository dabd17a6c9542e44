// SPDX-License-Identifier: MIT
// Texels of one alpha that differ from texel to texel and from seed to seed, written into a
// square texture through LockRect, for tests that must see a rewrite in the pixels.
#pragma once

#include <gtest/gtest.h>

#include <d3d9.h>

#include <cstdint>

namespace devicetest {

inline void WritePattern(IDirect3DTexture9* texture, int side, uint32_t alpha, uint32_t seed) {
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < side; ++x)
      row[x] =
          alpha | (((seed * 2654435761u) ^ static_cast<uint32_t>(x * 0x0503u + y * 0x070100u)) &
                   0x00FFFFFFu);
  }
  texture->UnlockRect(0);
}

}  // namespace devicetest
