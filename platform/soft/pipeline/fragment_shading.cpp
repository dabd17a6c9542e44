#include "soft/pipeline/fragment_shading.h"

namespace soft::pipeline {
namespace {

Colour4 ColourAt(const float* attr) {
  return {attr[0], attr[1], attr[2], attr[3]};
}

float TexCoordAt(const DrawContext& ctx, const float* attr, int set, int component) {
  if (set >= ctx.vertex.texSetCount) return 0.0f;
  return attr[kTexAttr + 2 * set + component];
}

float TexCoord(const DrawContext& ctx, const Fragment& f, int set, int component) {
  return TexCoordAt(ctx, f.attr, set, component);
}

void WriteShaded(const DrawContext& ctx, uint32_t src, float z, int px, int py) {
  const RenderTarget& t = *ctx.target;
  uint32_t* colour = t.color + static_cast<size_t>(py) * t.colorPitch + px;
  uint16_t* depth =
      t.depth != nullptr ? t.depth + static_cast<size_t>(py) * t.depthPitch + px : nullptr;
  WritePixel(ctx.ops, src, QuantizeDepth(z), colour, depth);
}

bool ModulatesTexture(const DrawContext& ctx) {
  return ctx.stages.shortcut == StageShortcut::kModulateTexture;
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
  WriteShaded(ctx, src, f.z, px, py);
}

bool HasDirectShading(const DrawContext& ctx) {
  return ctx.stages.shortcut == StageShortcut::kDiffuse || ModulatesTexture(ctx);
}

int DirectShadingAttrs(const DrawContext& ctx, bool flat, int* indices) {
  int n = 0;
  if (!flat) {
    const int colourAttrs = ctx.stages.specularAdd ? kTexAttr : kSpecularAttr;
    for (int k = 0; k < colourAttrs; ++k) indices[n++] = k;
  }
  const int set = ctx.stages.stages[0].texSet;
  if (ModulatesTexture(ctx) && set < ctx.vertex.texSetCount) {
    indices[n++] = kTexAttr + 2 * set;
    indices[n++] = kTexAttr + 2 * set + 1;
  }
  return n;
}

void ShadeDirectAndWrite(const DrawContext& ctx, const float* attr, const float* flatColours,
                         float z, int px, int py) {
  const float* colours = flatColours != nullptr ? flatColours : attr;
  const Colour4 diffuse = ColourAt(colours + kDiffuseAttr);
  // The shortcuts read the specular colour only to add it.
  const Colour4 specular = ctx.stages.specularAdd ? ColourAt(colours + kSpecularAttr) : Colour4{};
  Colour4 texture;
  if (ModulatesTexture(ctx)) {
    const StageSetup& s = ctx.stages.stages[0];
    texture = UnpackColour(SampleTexture(s.sampler, TexCoordAt(ctx, attr, s.texSet, 0),
                                         TexCoordAt(ctx, attr, s.texSet, 1), 0.0f));
  }
  WriteShaded(ctx, PackColour(CombineStages(ctx.stages, diffuse, specular, &texture)), z, px, py);
}

}  // namespace soft::pipeline
