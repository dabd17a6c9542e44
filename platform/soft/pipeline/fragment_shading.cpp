// SPDX-License-Identifier: MIT
#include "soft/pipeline/fragment_shading.h"

namespace soft::pipeline {
namespace {

Colour4 ColourAt(const float* attr) {
  return {attr[0], attr[1], attr[2], attr[3]};
}

}  // namespace

uint32_t ShadeFragment(const DrawContext& ctx, const Fragment& f, const float* flatColours) {
  // The flat array is laid out like the start of the attributes, so the same offsets serve both.
  // Texture coordinates below still come from f.attr, even with flat colours.
  const float* colours = flatColours != nullptr ? flatColours : f.attr;
  const Colour4 diffuse = ColourAt(colours + kDiffuseAttr);
  const Colour4 specular = ColourAt(colours + kSpecularAttr);
  Colour4 textures[kTextureStageCount];
  for (int i = 0; i < ctx.stages.count; ++i) {
    const StageSetup& s = ctx.stages.stages[i];
    if (!s.readsTexture) continue;
    // The coordinate set belongs to the stage, so two stages may share one set while each keeps
    // its own level of detail.
    const uint32_t texel = SampleTexture(s.sampler, TexCoordAt(ctx, f.attr, s.texSet, 0),
                                         TexCoordAt(ctx, f.attr, s.texSet, 1), f.lod[i]);
    textures[i] = UnpackColour(texel);
  }
  return PackColour(CombineStages(ctx.stages, diffuse, specular, textures));
}

void ShadeAndWrite(const DrawContext& ctx, const Fragment& f, const float* flatColours, int px,
                   int py) {
  const RenderTarget& t = *ctx.target;
  // Pitches count pixels, not bytes: row 2, column 5 at pitch 640 is element 1285. Nothing here
  // checks px and py, so callers must clip them first.
  uint32_t* colour = t.color + static_cast<size_t>(py) * t.colorPitch + px;
  uint16_t* depth =
      t.depth != nullptr ? t.depth + static_cast<size_t>(py) * t.depthPitch + px : nullptr;
  WritePixel(ctx.ops, ShadeFragment(ctx, f, flatColours), QuantizeDepth(f.z), colour, depth);
}

}  // namespace soft::pipeline
