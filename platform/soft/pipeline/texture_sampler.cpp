// SPDX-License-Identifier: MIT
#include "soft/pipeline/texture_sampler.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "soft/pipeline/colour.h"
#include "soft/pipeline/exact_floor.h"
#include "soft/pipeline/render_states.h"

namespace soft::pipeline {
namespace {

constexpr int kWeightBits = 8;
constexpr int64_t kWeightOne = int64_t{1} << kWeightBits;
// Texel coordinates beyond this are folded back by the addressing modes anyway; clamping them
// first keeps the fixed-point conversion defined for garbage input (inf, 1e30).
constexpr double kMaxTexelCoordinate = double{int64_t{1} << 40};

bool IsLinear(DWORD filter) {
  return filter >= D3DTEXF_LINEAR;
}

int64_t ToFixed(double v) {
  if (!(v == v)) return 0;  // NaN
  v = std::clamp(v, -kMaxTexelCoordinate, kMaxTexelCoordinate);
  return FloorToInt64(v * kWeightOne);
}

// i mod n in [0, n); the division only for coordinates more than one repeat away, since
// filtering at a texture's edge asks for the neighbours just outside it all the time.
int64_t Wrap(int64_t i, int64_t n) {
  if (i < 0 && i >= -n) return i + n;
  if (i >= n && i < 2 * n) return i - n;
  return ((i % n) + n) % n;
}

// The texel index for a coordinate i outside [0, n), or −1 for the border colour.
int64_t AddressOutside(int64_t i, int64_t n, DWORD mode) {
  switch (mode) {
    case D3DTADDRESS_MIRROR: {
      const int64_t m = Wrap(i, 2 * n);
      return m < n ? m : 2 * n - 1 - m;
    }
    case D3DTADDRESS_CLAMP:
      return std::clamp<int64_t>(i, 0, n - 1);
    case D3DTADDRESS_BORDER:
      return -1;
    case D3DTADDRESS_MIRRORONCE:
      return std::clamp<int64_t>(i < 0 ? -1 - i : i, 0, n - 1);
    default:
      return Wrap(i, n);  // D3DTADDRESS_WRAP
  }
}

// The texel index for coordinate i, or −1 for the border colour. Small enough to inline, since
// nearly every coordinate a filter asks for lies inside the texture, where all modes agree.
inline int64_t Address(int64_t i, int64_t n, DWORD mode) {
  return i >= 0 && i < n ? i : AddressOutside(i, n, mode);
}

uint32_t Texel(const PixelLevel& level, bool opaque, int64_t x, int64_t y, uint32_t border) {
  if (x < 0 || y < 0) return border;
  const uint32_t texel = level.texels[static_cast<size_t>(y * level.width + x)];
  return opaque ? (texel | kOpaqueAlpha) : texel;
}

// Two channels of a texel, each in its own 32-bit half, so that one 64-bit multiply weighs
// both: a weighted sum of four channels stays below 255 · 2^16 + 2^15, well inside a half.
uint64_t Spread(uint32_t c, int shift) {
  return ((c >> shift) & 0xFF) | (static_cast<uint64_t>((c >> (shift + 16)) & 0xFF) << 32);
}

uint32_t Gather(uint64_t sum, int shift) {
  constexpr uint64_t kRound = uint64_t{1} << (2 * kWeightBits - 1);
  const uint64_t v = ((sum + (kRound | (kRound << 32))) >> (2 * kWeightBits)) & 0x000000FF000000FFu;
  return (static_cast<uint32_t>(v) << shift) | (static_cast<uint32_t>(v >> 32) << (shift + 16));
}

// Each channel ((c00·w00 + c10·w10 + c01·w01 + c11·w11) + 2^15) >> 16, two channels at a time.
uint32_t Bilerp(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t fx, uint32_t fy) {
  const uint64_t w00 = (kWeightOne - fx) * (kWeightOne - fy);
  const uint64_t w10 = fx * (kWeightOne - fy);
  const uint64_t w01 = (kWeightOne - fx) * fy;
  const uint64_t w11 = fx * fy;
  uint32_t out = 0;
  for (int shift = 0; shift < 16; shift += 8) {  // blue with red, then green with alpha
    const uint64_t sum = Spread(c00, shift) * w00 + Spread(c10, shift) * w10 +
                         Spread(c01, shift) * w01 + Spread(c11, shift) * w11;
    out |= Gather(sum, shift);
  }
  return out;
}

uint32_t LerpArgb(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t sum = ((a >> shift) & 0xFF) * (kWeightOne - f) + ((b >> shift) & 0xFF) * f;
    out |= ((sum + (1u << (kWeightBits - 1))) >> kWeightBits) << shift;
  }
  return out;
}

bool IsOpaqueFormat(const TextureData& t) {
  return t.format == D3DFMT_X8R8G8B8;
}

bool LevelUsable(const PixelLevel& level) {
  return level.width > 0 && level.height > 0 &&
         level.texels.size() >= static_cast<size_t>(level.width) * level.height;
}

}  // namespace

SamplerSetup MakeSamplerSetup(const DeviceState& state, int sampler) {
  SamplerSetup s;
  s.texture = state.textures[sampler % kSamplerCount];
  s.addressU = SamplerState(state, sampler, D3DSAMP_ADDRESSU);
  s.addressV = SamplerState(state, sampler, D3DSAMP_ADDRESSV);
  s.border = SamplerState(state, sampler, D3DSAMP_BORDERCOLOR);
  s.magFilter = SamplerState(state, sampler, D3DSAMP_MAGFILTER);
  s.minFilter = SamplerState(state, sampler, D3DSAMP_MINFILTER);
  s.mipFilter = SamplerState(state, sampler, D3DSAMP_MIPFILTER);
  s.lodBias = std::bit_cast<float>(SamplerState(state, sampler, D3DSAMP_MIPMAPLODBIAS));
  if (!std::isfinite(s.lodBias)) s.lodBias = 0;
  s.maxMipLevel =
      static_cast<int>(std::min<DWORD>(SamplerState(state, sampler, D3DSAMP_MAXMIPLEVEL), 15));
  const bool mips =
      s.texture != nullptr && s.texture->levels.size() > 1 && s.mipFilter != D3DTEXF_NONE;
  s.needsLod = mips || IsLinear(s.magFilter) != IsLinear(s.minFilter);
  return s;
}

uint32_t SampleLevel(const PixelLevel& level, bool opaque, double s, double t, DWORD filter,
                     DWORD addressU, DWORD addressV, uint32_t border) {
  if (!LevelUsable(level)) return 0xFFFFFFFF;
  if (!IsLinear(filter)) {
    const int64_t i = Address(ToFixed(s) >> kWeightBits, level.width, addressU);
    const int64_t j = Address(ToFixed(t) >> kWeightBits, level.height, addressV);
    return Texel(level, opaque, i, j, border);
  }
  const int64_t fs = ToFixed(s - 0.5);
  const int64_t ft = ToFixed(t - 0.5);
  const int64_t i = fs >> kWeightBits;
  const int64_t j = ft >> kWeightBits;
  const uint32_t fx = static_cast<uint32_t>(fs & (kWeightOne - 1));
  const uint32_t fy = static_cast<uint32_t>(ft & (kWeightOne - 1));
  const int64_t x0 = Address(i, level.width, addressU);
  const int64_t y0 = Address(j, level.height, addressV);
  const uint32_t c00 = Texel(level, opaque, x0, y0, border);
  if (fx == 0 && fy == 0) return c00;
  const int64_t x1 = Address(i + 1, level.width, addressU);
  const int64_t y1 = Address(j + 1, level.height, addressV);
  return Bilerp(c00, Texel(level, opaque, x1, y0, border), Texel(level, opaque, x0, y1, border),
                Texel(level, opaque, x1, y1, border), fx, fy);
}

LevelSampler FixedLevelSampler(const SamplerSetup& setup) {
  const TextureData& texture = *setup.texture;
  const int levelCount = static_cast<int>(texture.levels.size());
  LevelSampler s;
  s.level = &texture.levels[std::min(setup.maxMipLevel, levelCount - 1)];
  s.opaque = IsOpaqueFormat(texture);
  // Without a level of detail that matters both filters are linear or neither is, and
  // SampleLevel asks no more of a filter than that.
  s.filter = setup.magFilter;
  s.addressU = setup.addressU;
  s.addressV = setup.addressV;
  s.border = setup.border;
  s.bilinear = LevelUsable(*s.level) && IsLinear(s.filter);
  if (!s.bilinear) return s;
  s.beforeU = AddressOutside(-1, s.level->width, s.addressU);
  s.afterU = AddressOutside(s.level->width, s.level->width, s.addressU);
  s.beforeV = AddressOutside(-1, s.level->height, s.addressV);
  s.afterV = AddressOutside(s.level->height, s.level->height, s.addressV);
  return s;
}

uint32_t SampleTexture(const SamplerSetup& setup, float u, float v, float lod) {
  const TextureData& texture = *setup.texture;
  const int levelCount = static_cast<int>(texture.levels.size());
  if (levelCount == 0) return 0xFFFFFFFF;
  const bool opaque = IsOpaqueFormat(texture);
  lod += setup.lodBias;
  const bool magnified = !(lod > 0.0f);
  const DWORD filter = magnified ? setup.magFilter : setup.minFilter;
  const int firstLevel = std::min(setup.maxMipLevel, levelCount - 1);
  const auto sample = [&](int index) {
    const PixelLevel& level = texture.levels[index];
    return SampleLevel(level, opaque, static_cast<double>(u) * level.width,
                       static_cast<double>(v) * level.height, filter, setup.addressU,
                       setup.addressV, setup.border);
  };
  if (magnified || setup.mipFilter == D3DTEXF_NONE || levelCount == 1) return sample(firstLevel);
  const float clamped = std::min(lod, static_cast<float>(levelCount - 1));
  if (setup.mipFilter == D3DTEXF_POINT) {
    const int level = static_cast<int>(std::floor(clamped + 0.5f));
    return sample(std::clamp(level, firstLevel, levelCount - 1));
  }
  const int lower = std::clamp(static_cast<int>(std::floor(clamped)), firstLevel, levelCount - 1);
  const int upper = std::min(lower + 1, levelCount - 1);
  const uint32_t f = static_cast<uint32_t>(
      std::clamp((clamped - std::floor(clamped)) * kWeightOne, 0.0f, kWeightOne - 1.0f));
  if (lower == upper || f == 0) return sample(lower);
  return LerpArgb(sample(lower), sample(upper), f);
}

float ComputeLod(const SamplerSetup& setup, float dudx, float dvdx, float dudy, float dvdy) {
  if (setup.texture == nullptr || setup.texture->levels.empty()) return 0.0f;
  const PixelLevel& base = setup.texture->levels[0];
  const double w = base.width, h = base.height;
  const double x = std::hypot(dudx * w, dvdx * h);
  const double y = std::hypot(dudy * w, dvdy * h);
  const double footprint = std::max(x, y);
  if (!(footprint > 0.0) || !std::isfinite(footprint)) return 0.0f;
  return static_cast<float>(std::log2(footprint));
}

}  // namespace soft::pipeline
