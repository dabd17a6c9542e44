// SPDX-License-Identifier: MIT
// Colours as the pipeline carries them: 8-bit ARGB words at the ends (textures, the back buffer,
// vertex colours) and floats from 0 to 1 in between (lighting, interpolation, texture stages).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace soft::pipeline {

struct Colour4 {
  float r = 0, g = 0, b = 0, a = 0;
};

constexpr uint32_t kOpaqueAlpha = 0xFF000000u;
// The write mask of every colour channel.
constexpr uint32_t kAllChannels = 0x00FFFFFF;

inline uint32_t AlphaOf(uint32_t argb) {
  return argb >> 24;
}
inline uint32_t RedOf(uint32_t argb) {
  return (argb >> 16) & 0xFF;
}
inline uint32_t GreenOf(uint32_t argb) {
  return (argb >> 8) & 0xFF;
}
inline uint32_t BlueOf(uint32_t argb) {
  return argb & 0xFF;
}

inline uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// NaN becomes 0, so garbage vertex data can never produce an out-of-range byte.
inline float Saturate(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v < 1.0f ? v : 1.0f;
}

inline uint32_t ToByte(float v) {
  return static_cast<uint32_t>(Saturate(v) * 255.0f + 0.5f);
}

inline Colour4 UnpackColour(uint32_t argb) {
  constexpr float kScale = 1.0f / 255.0f;
  return {RedOf(argb) * kScale, GreenOf(argb) * kScale, BlueOf(argb) * kScale,
          AlphaOf(argb) * kScale};
}

inline uint32_t PackColour(const Colour4& c) {
  return PackArgb(ToByte(c.a), ToByte(c.r), ToByte(c.g), ToByte(c.b));
}

// a·b/255 rounded to nearest; exact for b = 255, so an opaque white tint changes nothing.
inline uint32_t MulByte(uint32_t a, uint32_t b) {
  return (a * b * 2 + 255) / 510;
}

inline uint32_t ModulateArgb(uint32_t x, uint32_t y) {
  return PackArgb(MulByte(AlphaOf(x), AlphaOf(y)), MulByte(RedOf(x), RedOf(y)),
                  MulByte(GreenOf(x), GreenOf(y)), MulByte(BlueOf(x), BlueOf(y)));
}

}  // namespace soft::pipeline
