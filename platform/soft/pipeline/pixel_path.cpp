/*
 * Picks the cheapest pixel path that a draw's operations and stage setup allow. The depth order is
 * chosen first because it limits the write choice; the colour path depends on the stages alone and
 * stays general unless a shortcut applies.
 */
#include "soft/pipeline/pixel_path.h"

namespace soft::pipeline {
namespace {

constexpr uint32_t kAllChannels = 0x00FFFFFF;

ColourWrite ChooseWrite(const PixelOps& ops) {
  // Tested first because the two fast writes ignore writeMask: a red-only mask, 0x00FF0000, needs
  // the general write even without blending.
  if (ops.writeMask != kAllChannels) return ColourWrite::kGeneral;
  if (!ops.blend) return ColourWrite::kReplace;
  if (ops.blendOp == D3DBLENDOP_ADD && ops.srcBlend == D3DBLEND_SRCALPHA &&
      ops.destBlend == D3DBLEND_INVSRCALPHA) {
    return ColourWrite::kSourceAlpha;
  }
  return ColourWrite::kGeneral;
}

DepthOrder ChooseDepthOrder(const PixelOps& ops) {
  if (ops.alphaTest) return DepthOrder::kAfterAlphaTest;
  return ops.depthTest ? DepthOrder::kFirst : DepthOrder::kNone;
}

}  // namespace

PixelPath MakePixelPath(const PixelOps& ops, const StagesSetup& stages) {
  PixelPath path;
  path.depth = ChooseDepthOrder(ops);
  // WritePixel blends and masks by itself after an alpha test, so no fast write applies.
  path.write = path.depth == DepthOrder::kAfterAlphaTest ? ColourWrite::kGeneral : ChooseWrite(ops);
  switch (stages.shortcut) {
    case StageShortcut::kDiffuse:
      path.colour = ColourPath::kDiffuse;
      break;
    case StageShortcut::kModulateTexture: {
      const SamplerSetup& sampler = stages.stages[0].sampler;
      // A positive bias can push even level of detail 0 to minification: the general path.
      if (sampler.needsLod && sampler.lodBias > 0.0f) break;
      path.colour = ColourPath::kModulate;
      path.modulateWhenMagnified = sampler.needsLod;
      path.level = FixedLevelSampler(sampler);
      break;
    }
    default:
      break;
  }
  return path;
}

}  // namespace soft::pipeline
