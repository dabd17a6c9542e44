// SPDX-License-Identifier: MIT
// Resizing a picture with the D3DX filters. Each filter is separable and deterministic; a
// picture resized to its own size comes out unchanged with every filter.
#pragma once

#include "soft/d3dx/picture.h"

namespace soft::d3dx {

enum class ResizeFilter {
  kNone,      // no scaling: the top-left part is copied, texels beyond the picture are 0
  kPoint,     // nearest texel
  kLinear,    // bilinear between the two nearest texels on each axis
  kTriangle,  // tent filter as wide as the scale factor: every source texel contributes
  kBox,       // the average of the source area each texel covers (a 2 × 2 box when halving)
};

// Off the picture's edges texels wrap around, as D3DX does, unless mirrored.
struct ResizeOptions {
  ResizeFilter filter = ResizeFilter::kTriangle;
  bool mirrorU = false;
  bool mirrorV = false;
};

Picture Resize(const Picture& source, int width, int height, const ResizeOptions& options);

}  // namespace soft::d3dx
