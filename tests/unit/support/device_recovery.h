// SPDX-License-Identifier: MIT
// A lost device brought back as an application would: the sprite lets go of its default-pool
// resources, the device is presented until it can be reset, then both are reset.
#pragma once

#include <gtest/gtest.h>

#include <d3dx9.h>

namespace devicetest {

inline void RecoverWithSprite(IDirect3DDevice9* device, ID3DXSprite* sprite,
                              D3DPRESENT_PARAMETERS& parameters) {
  sprite->OnLostDevice();
  while (device->TestCooperativeLevel() == D3DERR_DEVICELOST) {
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  EXPECT_EQ(device->Reset(&parameters), D3D_OK);
  sprite->OnResetDevice();
}

}  // namespace devicetest
