// The colour of one pixel of a 3D primitive: its interpolated (or flat) vertex colours run
// through the texture stages, then handed to the pixel operations.
#pragma once

#include "soft/pipeline/draw_context.h"

namespace soft::pipeline {

struct Fragment {
  float z = 0;
  float attr[kMaxAttrs] = {};          // perspective-corrected attributes
  float lod[kTextureStageCount] = {};  // level of detail per stage, where needed
};

// flatColours: diffuse and specular (8 floats) of the primitive's first vertex, or null.
void ShadeAndWrite(const DrawContext& ctx, const Fragment& f, const float* flatColours, int px,
                   int py);

}  // namespace soft::pipeline
