// The blends the many-pixel sprite rows know (sprite_rows_sse2.h, sprite_rows_avx2.h).
#pragma once

namespace soft::pipeline {

enum class FourPixelBlend { kOpaque, kSrcAlpha, kInvSrcColor };

}  // namespace soft::pipeline
