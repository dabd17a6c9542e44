// Rows of sprite texels copied one to one onto rows of pixels, through the same alpha test,
// depth test and blend arithmetic as every other pixel (pixel_ops.h). The state decisions are
// made once per quad: SelectSpriteSpan picks a loop specialised for the alpha test, depth mode
// and blend factors in force, so the inner loop holds no state switches.
#pragma once

#include <cstdint>

#include "soft/pipeline/pixel_ops.h"

namespace soft::pipeline {

struct SpriteSpanContext {
  PixelOps ops;
  uint16_t z = 0;             // the quad's quantised depth
  uint32_t tint = 0xFFFFFFFF;
  uint32_t alphaOr = 0;       // kOpaqueAlpha for textures without alpha
};

// count texels from src (stepping by step: +1, or −1 for a mirrored quad) onto count
// consecutive pixels of colour and depth (depth may be null when the depth test is off).
using SpriteSpanFn = void (*)(const SpriteSpanContext& c, const uint32_t* src, int step,
                              uint32_t* colour, uint16_t* depth, int count);

SpriteSpanFn SelectSpriteSpan(const SpriteSpanContext& c);

}  // namespace soft::pipeline
