// SPDX-License-Identifier: MIT
// What texture D3DXCreateTextureFromFileInMemoryEx makes from a picture and a request: its
// size, number of levels, format and the filters that fill it, adapted to what the device
// supports as D3DX adapts them.
#pragma once

#include <d3dx9tex.h>

#include <cstdint>
#include <optional>

#include "soft/d3dx/resample.h"

namespace soft::d3dx {

struct TexturePlan {
  UINT width = 0;
  UINT height = 0;
  UINT levels = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  ResizeOptions filter;
  ResizeOptions mipFilter;
};

struct TextureAsk {
  UINT width = D3DX_DEFAULT;
  UINT height = D3DX_DEFAULT;
  UINT mipLevels = D3DX_DEFAULT;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  DWORD filter = D3DX_DEFAULT;
  DWORD mipFilter = D3DX_DEFAULT;
};

// D3DX_DEFAULT means TRIANGLE (dithering, which 8-bit channels do not need) for the image and
// BOX for the mip levels. Fails for a filter value that names no filter.
std::optional<ResizeOptions> ParseFilter(DWORD filter, ResizeFilter fallback);

UINT FullMipChain(UINT width, UINT height);
UINT NextPowerOfTwo(UINT value);
// Memory the planned texture takes with all its levels, 32 bits a texel.
uint64_t PlannedBytes(const TexturePlan& plan);

// Fails (D3DERR_INVALIDCALL) for filters that name no filter, and (D3DERR_OUTOFVIDEOMEMORY)
// for a texture larger than the device says it has memory for, before anything is allocated.
HRESULT PlanTexture(IDirect3DDevice9* device, const D3DXIMAGE_INFO& info, const TextureAsk& ask,
                    TexturePlan* plan);

}  // namespace soft::d3dx
