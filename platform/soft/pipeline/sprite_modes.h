// Which of the sprite path's loops a sprite's pixels take, decided once per draw from its
// states: the alpha test, the depth test and the blend each either one the loops know by heart
// or the general form, which asks the states at every pixel.
#pragma once

namespace soft::pipeline {

enum class AlphaMode { kOff, kGreater, kGeneric };
enum class DepthMode { kOff, kLessEqualWrite, kGeneric };
enum class BlendMode { kOpaque, kSrcAlphaInvSrcAlpha, kInvSrcColorInvSrcAlpha, kGeneric };

}  // namespace soft::pipeline
