// SPDX-License-Identifier: MIT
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
// The source colour (ARGB) the cascade makes of the fragment.
uint32_t ShadeFragment(const DrawContext& ctx, const Fragment& f, const float* flatColours);

// ShadeFragment, then the pixel operations at (px, py).
void ShadeAndWrite(const DrawContext& ctx, const Fragment& f, const float* flatColours, int px,
                   int py);

// Texture coordinate set `set` of the attributes; 0 for a set the vertices do not have.
inline float TexCoordAt(const DrawContext& ctx, const float* attr, int set, int component) {
  if (set >= ctx.vertex.texSetCount) return 0.0f;
  return attr[kTexAttr + 2 * set + component];
}

}  // namespace soft::pipeline
