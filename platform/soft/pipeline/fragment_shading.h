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

// Draws whose cascade is one of the shortcuts (texture_stages.h) read at most the colours and
// one texture coordinate pair, so their pixels can skip the fragment and the stage loop.
bool HasDirectShading(const DrawContext& ctx);

// The attributes such a draw reads (ascending indices into Fragment::attr); returns how many.
int DirectShadingAttrs(const DrawContext& ctx, bool flat, int* indices);

// ShadeAndWrite for those draws at level of detail 0 (lines and points): attr holds at least
// the attributes DirectShadingAttrs names, perspective-corrected; the same pixel results.
void ShadeDirectAndWrite(const DrawContext& ctx, const float* attr, const float* flatColours,
                         float z, int px, int py);

}  // namespace soft::pipeline
