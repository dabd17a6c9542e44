// SPDX-License-Identifier: MIT
// Texture sampling as a Direct3D 9 sampler does it: texel centres at (i + 0.5) / size, point or
// bilinear filtering (bilinear over the four texels around (u·w − 0.5, v·h − 0.5), with 8-bit
// weights so that a sample on a texel centre returns that texel exactly), wrap, mirror, clamp,
// border and mirror-once addressing, and mip level selection from the level of detail.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "soft/device_state.h"
#include "soft/pipeline/bilinear_sse2.h"
#include "soft/pipeline/exact_floor.h"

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

// One level through one filter: what SampleTexture does wherever the level of detail cannot
// change the outcome (see FixedLevelSampler), without the level choice at every pixel.
struct LevelSampler {
  const PixelLevel* level = nullptr;
  bool opaque = false;
  DWORD filter = D3DTEXF_POINT;
  DWORD addressU = D3DTADDRESS_WRAP;
  DWORD addressV = D3DTADDRESS_WRAP;
  uint32_t border = 0;
  // A usable level through a linear filter: the four texels around a sample are read straight
  // where they lie inside the level or one texel beyond an edge, whose addressing is resolved
  // once per draw (the texel index, or −1 for the border colour).
  bool bilinear = false;
  int64_t beforeU = 0, afterU = 0, beforeV = 0, afterV = 0;

  // Always inlined, as SampleNear is.
  [[gnu::always_inline]] uint32_t Sample(float u, float v) const {
    const double s = static_cast<double>(u) * level->width;
    const double t = static_cast<double>(v) * level->height;
    if (bilinear) {
      if (const std::optional<uint32_t> near = SampleNear(s - 0.5, t - 0.5)) return *near;
    }
    return SampleLevel(*level, opaque, s, t, filter, addressU, addressV, border);
  }

 private:
  // Within this the fixed-point position is exact and no clamp of SampleLevel's applies.
  static constexpr double kNearLimit = double{1 << 30};

  uint32_t TexelAt(int64_t x, int64_t y, uint32_t alpha) const {
    if (x < 0 || y < 0) return border;
    return level->texels[static_cast<size_t>(y * level->width + x)] | alpha;
  }

  // What SampleLevel gives at (s + 0.5, t + 0.5) when the four texels are at most one beyond
  // the level's edges.
  // Always inlined: see Blend in pixel_ops.h.
  [[gnu::always_inline]] std::optional<uint32_t> SampleNear(double s, double t) const {
    if (!(std::fabs(s) < kNearLimit) || !(std::fabs(t) < kNearLimit)) return std::nullopt;
    const int64_t fs = FloorToInt64(s * kBilinearOne);
    const int64_t ft = FloorToInt64(t * kBilinearOne);
    const int64_t i = fs >> 8, j = ft >> 8;
    const int64_t w = level->width, h = level->height;
    if (i < -1 || j < -1 || i >= w || j >= h) return std::nullopt;
    const uint32_t alpha = opaque ? 0xFF000000u : 0u;
    const int64_t x0 = i < 0 ? beforeU : i, y0 = j < 0 ? beforeV : j;
    const uint32_t c00 = TexelAt(x0, y0, alpha);
    const uint32_t fx = static_cast<uint32_t>(fs & (kBilinearOne - 1));
    const uint32_t fy = static_cast<uint32_t>(ft & (kBilinearOne - 1));
    if (fx == 0 && fy == 0) return c00;
    const int64_t x1 = i + 1 >= w ? afterU : i + 1, y1 = j + 1 >= h ? afterV : j + 1;
    return Bilerp4(c00, TexelAt(x1, y0, alpha), TexelAt(x0, y1, alpha), TexelAt(x1, y1, alpha), fx,
                   fy);
  }
};

// The sampler SampleTexture amounts to for every level of detail ≤ −lodBias (magnification),
// which is every level of detail when setup.needsLod is false. The texture must have a level.
LevelSampler FixedLevelSampler(const SamplerSetup& setup);

// log2 of the larger screen-space footprint, in level-0 texels.
float ComputeLod(const SamplerSetup& setup, float dudx, float dvdx, float dudy, float dvdy);

}  // namespace soft::pipeline
