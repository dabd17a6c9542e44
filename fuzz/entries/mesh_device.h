// SPDX-License-Identifier: MIT
// The software Direct3D 9 device the mesh entry draws on: its own, on a small hidden window
// beside the engine's, with a 16-bit depth buffer, so that any state an input leaves behind is
// the entry's alone.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace fuzzentries {

struct MeshDevice {
  static constexpr int width = 72;
  static constexpr int height = 40;
  IDirect3DDevice9* device = nullptr;
  D3DPRESENT_PARAMETERS parameters{};

  // Every state back to the device's defaults, and the back buffer and depth buffer cleared.
  void Restart();
  // The colour channels of the back buffer's pixels, row after row.
  std::vector<uint32_t> ReadBack();
};

// Made on the first call (after PrepareEngine), kept for the process.
MeshDevice& TheMeshDevice();

}  // namespace fuzzentries
