// SPDX-License-Identifier: MIT
// Which of the loops made for one combination a draw's pixel operations can take, decided once
// per draw from its states: the blend, the alpha test and the depth test each either a form
// the loops know by heart or the general one, which asks the states at every pixel. The
// triangle and line kernels (pixel_path.h) and the sprite rows (sprite_spans.cpp) both choose
// from these.
#pragma once

#include "soft/pipeline/pixel_ops.h"

namespace soft::pipeline {

enum class BlendPath {
  kReplace,          // no blending, or ONE / ZERO added: (s·255 + 127) / 255 = s
  kSourceAlpha,      // SRCALPHA / INVSRCALPHA added
  kInvSourceColour,  // INVSRCCOLOR / INVSRCALPHA added (the sprite rows only)
  kGeneral,
};

enum class AlphaTestPath {
  kOff,      // off, or ALWAYS
  kGreater,  // "greater than ref"
  kGeneral,
};

enum class DepthTestPath {
  kOff,
  kLessEqualWrite,  // LESSEQUAL with writes
  kGeneral,
};

BlendPath BlendPathOf(const PixelOps& ops);
AlphaTestPath AlphaTestPathOf(const PixelOps& ops);
DepthTestPath DepthTestPathOf(const PixelOps& ops);

}  // namespace soft::pipeline
