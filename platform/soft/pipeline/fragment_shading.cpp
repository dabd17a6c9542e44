#include "soft/pipeline/fragment_shading.h"

namespace soft::pipeline {
namespace {

Colour4 ColourAt(const float* attr) {
  return {attr[0], attr[1], attr[2], attr[3]};
}

float TexCoord(const DrawContext& ctx, const Fragment& f, int set, int component) {
  if (set >= ctx.vertex.texSetCount) return 0.0f;
  return f.attr[kTexAttr + 2 * set + component];
}

}  // namespace

void ShadeAndWrite(const DrawContext& ctx, const Fragment& f, const float* flatColours, int px,
                   int py) {
  const float* colours = flatColours != nullptr ? flatColours : f.attr;
  const Colour4 diffuse = ColourAt(colours + kDiffuseAttr);
  const Colour4 specular = ColourAt(colours + kSpecularAttr);
  Colour4 textures[kTextureStageCount];
  for (int i = 0; i < ctx.stages.count; ++i) {
    const StageSetup& s = ctx.stages.stages[i];
    if (!s.readsTexture) continue;
    const uint32_t texel = SampleTexture(s.sampler, TexCoord(ctx, f, s.texSet, 0),
                                         TexCoord(ctx, f, s.texSet, 1), f.lod[i]);
    textures[i] = UnpackColour(texel);
  }
  const uint32_t src = PackColour(CombineStages(ctx.stages, diffuse, specular, textures));
  const RenderTarget& t = *ctx.target;
  uint32_t* colour = t.color + static_cast<size_t>(py) * t.colorPitch + px;
  uint16_t* depth =
      t.depth != nullptr ? t.depth + static_cast<size_t>(py) * t.depthPitch + px : nullptr;
  WritePixel(ctx.ops, src, QuantizeDepth(f.z), colour, depth);
}

}  // namespace soft::pipeline
