// SPDX-License-Identifier: MIT
// What happens to a shaded pixel, in Direct3D's order: alpha test, depth test against the
// 16-bit buffer, depth write (only for pixels that pass both), alpha blending, colour write
// mask. The back buffer is X8R8G8B8: it has no alpha, so a destination alpha reads as 1.0
// (255) and written pixels carry 0xFF in their unused byte.
#pragma once

#include <cmath>
#include <cstdint>

#include "soft/device_state.h"
#include "soft/pipeline/colour.h"

namespace soft::pipeline {

constexpr uint32_t kDestAlpha = 255;
constexpr uint32_t kMaxDepth = 65535;

struct PixelOps {
  bool alphaTest = false;
  DWORD alphaFunc = D3DCMP_ALWAYS;
  uint32_t alphaRef = 0;
  bool depthTest = false;  // also false without a depth buffer
  DWORD depthFunc = D3DCMP_LESSEQUAL;
  uint32_t depthPassMask = 0;  // depthFunc as MaskedCompare reads it
  bool depthWrite = false;
  bool blend = false;
  DWORD srcBlend = D3DBLEND_ONE;
  DWORD destBlend = D3DBLEND_ZERO;
  DWORD blendOp = D3DBLENDOP_ADD;
  uint32_t blendFactor = 0xFFFFFFFF;
  uint32_t writeMask = kAllChannels;  // colour bits that may change, in ARGB layout
};

PixelOps MakePixelOps(const DeviceState& state, const RenderTarget& target);

// Depth 0…1 as D16 stores it: round(z · 65535), z clamped first (NaN reads as 0).
inline uint16_t QuantizeDepth(float z) {
  if (!(z > 0.0f)) return 0;
  if (z >= 1.0f) return kMaxDepth;
  return static_cast<uint16_t>(z * 65535.0f + 0.5f);
}

inline bool Compare(DWORD func, uint32_t value, uint32_t reference) {
  switch (func) {
    case D3DCMP_NEVER:
      return false;
    case D3DCMP_LESS:
      return value < reference;
    case D3DCMP_EQUAL:
      return value == reference;
    case D3DCMP_LESSEQUAL:
      return value <= reference;
    case D3DCMP_GREATER:
      return value > reference;
    case D3DCMP_NOTEQUAL:
      return value != reference;
    case D3DCMP_GREATEREQUAL:
      return value >= reference;
    default:
      return true;  // D3DCMP_ALWAYS
  }
}

// A comparison function as three bits: which of less, equal, greater pass. D3DCMP_NEVER …
// D3DCMP_ALWAYS (1 … 8) are exactly the masks 0 … 7; anything else passes, as in Compare.
inline uint32_t ComparisonMask(DWORD func) {
  constexpr uint32_t kAll = 7;
  return func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS ? func - D3DCMP_NEVER : kAll;
}

// Compare(func, value, reference) for mask = ComparisonMask(func), without a branch on func.
inline bool MaskedCompare(uint32_t mask, uint32_t value, uint32_t reference) {
  const uint32_t order = (value > reference ? 1u : 0u) + (value >= reference ? 1u : 0u);
  return ((mask >> order) & 1u) != 0;
}

// The factor (0…255) of one colour channel; sc/dc the channel, sa the source alpha.
inline uint32_t BlendFactor(DWORD factor, uint32_t sc, uint32_t sa, uint32_t dc,
                            uint32_t constant) {
  switch (factor) {
    case D3DBLEND_ZERO:
      return 0;
    case D3DBLEND_ONE:
      return 255;
    case D3DBLEND_SRCCOLOR:
      return sc;
    case D3DBLEND_INVSRCCOLOR:
      return 255 - sc;
    case D3DBLEND_SRCALPHA:
      return sa;
    case D3DBLEND_INVSRCALPHA:
      return 255 - sa;
    case D3DBLEND_DESTALPHA:
      return kDestAlpha;
    case D3DBLEND_INVDESTALPHA:
      return 255 - kDestAlpha;
    case D3DBLEND_DESTCOLOR:
      return dc;
    case D3DBLEND_INVDESTCOLOR:
      return 255 - dc;
    case D3DBLEND_SRCALPHASAT:
      return sa < 255 - kDestAlpha ? sa : 255 - kDestAlpha;
    case D3DBLEND_BLENDFACTOR:
      return constant;
    case D3DBLEND_INVBLENDFACTOR:
      return 255 - constant;
    default:
      return 255;
  }
}

// BOTHSRCALPHA and BOTHINVSRCALPHA set both factors from the source factor alone.
inline void ResolveBothFactors(DWORD& src, DWORD& dest) {
  if (src == D3DBLEND_BOTHSRCALPHA) {
    src = D3DBLEND_SRCALPHA;
    dest = D3DBLEND_INVSRCALPHA;
  } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
    src = D3DBLEND_INVSRCALPHA;
    dest = D3DBLEND_SRCALPHA;
  }
}

// (s·fs op d·fd) / 255, rounded to nearest and clamped to 0…255.
inline uint32_t CombineChannel(DWORD op, uint32_t s, uint32_t fs, uint32_t d, uint32_t fd) {
  int32_t v;
  switch (op) {
    case D3DBLENDOP_SUBTRACT:
      v = static_cast<int32_t>(s * fs) - static_cast<int32_t>(d * fd);
      break;
    case D3DBLENDOP_REVSUBTRACT:
      v = static_cast<int32_t>(d * fd) - static_cast<int32_t>(s * fs);
      break;
    case D3DBLENDOP_MIN:
      return s < d ? s : d;
    case D3DBLENDOP_MAX:
      return s > d ? s : d;
    default:
      v = static_cast<int32_t>(s * fs + d * fd);
      break;
  }
  if (v <= 0) return 0;
  const uint32_t r = (static_cast<uint32_t>(v) + 127) / 255;
  return r > 255 ? 255 : r;
}

// src: ARGB; dest: the X8R8G8B8 pixel; the result has 0xFF in its top byte. src and dest
// factors must already have gone through ResolveBothFactors. Always inlined, as are the other
// helpers the quad loops call: their AVX2 build (quads_avx2.cpp) must not leave behind a copy
// of its own that other files could link to.
[[gnu::always_inline]] inline uint32_t Blend(DWORD op, DWORD srcFactor, DWORD destFactor,
                                             uint32_t constant, uint32_t src, uint32_t dest) {
  const uint32_t sa = AlphaOf(src);
  uint32_t out = kOpaqueAlpha;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t s = (src >> shift) & 0xFF;
    const uint32_t d = (dest >> shift) & 0xFF;
    const uint32_t k = (constant >> shift) & 0xFF;
    const uint32_t fs = BlendFactor(srcFactor, s, sa, d, k);
    const uint32_t fd = BlendFactor(destFactor, s, sa, d, k);
    out |= CombineChannel(op, s, fs, d, fd) << shift;
  }
  return out;
}

// SRCALPHA / INVSRCALPHA with the add operation, two channels at a time: red and blue share
// one word, green another; s·a + d·(255 − a) ≤ 65025 fits each 16-bit lane, and
// (t + (t >> 8)) >> 8 with t = x + 128 is (x + 127) / 255 for every such x. Gives exactly
// what Blend gives for these factors.
inline uint32_t BlendSrcAlpha(uint32_t src, uint32_t dest) {
  constexpr uint32_t kLanes = 0x00FF00FF;
  constexpr uint32_t kHalf = 0x00800080;
  const uint32_t a = AlphaOf(src);
  const uint32_t rb = (src & kLanes) * a + (dest & kLanes) * (255 - a) + kHalf;
  const uint32_t g = ((src >> 8) & kLanes) * a + ((dest >> 8) & kLanes) * (255 - a) + kHalf;
  const uint32_t rbOut = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
  const uint32_t gOut = ((g + ((g >> 8) & kLanes)) >> 8) & kLanes;
  return kOpaqueAlpha | rbOut | ((gOut << 8) & 0x0000FF00);
}

inline uint32_t ApplyWriteMask(uint32_t writeMask, uint32_t value, uint32_t dest) {
  return kOpaqueAlpha | (value & writeMask) | (dest & ~writeMask & kAllChannels);
}

// The whole chain for one pixel; depth may be null when there is no depth buffer.
[[gnu::always_inline]] inline void WritePixel(const PixelOps& ops, uint32_t src, uint16_t z,
                                              uint32_t* colour, uint16_t* depth) {
  if (ops.alphaTest && !Compare(ops.alphaFunc, AlphaOf(src), ops.alphaRef)) return;
  if (ops.depthTest) {
    if (!Compare(ops.depthFunc, z, *depth)) return;
    if (ops.depthWrite) *depth = z;
  }
  const uint32_t value =
      ops.blend ? Blend(ops.blendOp, ops.srcBlend, ops.destBlend, ops.blendFactor, src, *colour)
                : src;
  *colour = ApplyWriteMask(ops.writeMask, value, *colour);
}

}  // namespace soft::pipeline
