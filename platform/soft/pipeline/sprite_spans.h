// SPDX-License-Identifier: MIT
// Rows of sprite texels copied one to one onto rows of pixels, through the same alpha test,
// depth test and blend arithmetic as every other pixel (pixel_ops.h). The state decisions are
// made once per quad: SelectSpriteSpan picks a loop specialised for the alpha test, depth mode
// and blend factors in force, so the inner loop holds no state switches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "soft/pipeline/pixel_ops.h"

namespace soft::pipeline {

struct SpriteSpanContext {
  PixelOps ops;
  uint16_t z = 0;  // the quad's quantised depth
  uint32_t tint = 0xFFFFFFFF;
  uint32_t alphaOr = 0;  // kOpaqueAlpha for textures without alpha
};

// A block of texels copied onto a block of pixels: rows × count, the texels of a row stepping
// by step (+1, or −1 for a mirrored quad) and rows by srcRowStep; colour and depth rows by their
// pitches (depth may be null when the depth test is off). One call per copied quad, or per
// run of samples of a sampled one.
struct SpriteBlock {
  const uint32_t* src = nullptr;
  ptrdiff_t step = 1, srcRowStep = 0;
  uint32_t* colour = nullptr;
  ptrdiff_t colourPitch = 0;
  uint16_t* depth = nullptr;
  ptrdiff_t depthPitch = 0;
  int count = 0, rows = 0;
};

using SpriteSpanFn = void (*)(const SpriteSpanContext& c, const SpriteBlock& block);

SpriteSpanFn SelectSpriteSpan(const SpriteSpanContext& c);

}  // namespace soft::pipeline
