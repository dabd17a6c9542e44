// Texture sampling as a Direct3D 9 sampler does it: texel centres at (i + 0.5) / size, point or
// bilinear filtering (bilinear over the four texels around (u·w − 0.5, v·h − 0.5), with 8-bit
// weights so that a sample on a texel centre returns that texel exactly), wrap, mirror, clamp,
// border and mirror-once addressing, and mip level selection from the level of detail.
#pragma once

#include <cstdint>

#include "soft/device_state.h"

namespace soft::pipeline {

struct SamplerSetup {
  const TextureData* texture = nullptr;
  DWORD addressU = D3DTADDRESS_WRAP;
  DWORD addressV = D3DTADDRESS_WRAP;
  uint32_t border = 0;
  DWORD magFilter = D3DTEXF_POINT;
  DWORD minFilter = D3DTEXF_POINT;
  DWORD mipFilter = D3DTEXF_NONE;
  float lodBias = 0;
  int maxMipLevel = 0;  // the largest (most detailed) level that may be used
  // Whether the result depends on the level of detail at all (filters differ or mips are used).
  bool needsLod = false;
};

SamplerSetup MakeSamplerSetup(const DeviceState& state, int sampler);

// One filter on one level; s and t in texels of that level (texel i spans [i, i + 1)).
uint32_t SampleLevel(const PixelLevel& level, bool opaque, double s, double t, DWORD filter,
                     DWORD addressU, DWORD addressV, uint32_t border);

// u and v normalised (0…1 spans the texture); lod = log2 of the texels per pixel on level 0.
uint32_t SampleTexture(const SamplerSetup& setup, float u, float v, float lod);

// log2 of the larger screen-space footprint, in level-0 texels.
float ComputeLod(const SamplerSetup& setup, float dudx, float dvdx, float dudy, float dvdy);

}  // namespace soft::pipeline
