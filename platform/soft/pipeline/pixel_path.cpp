// SPDX-License-Identifier: MIT
#include "soft/pipeline/pixel_path.h"

namespace soft::pipeline {
namespace {

// The blends the triangle and line kernels know, with every channel written.
BlendPath ChooseWrite(const PixelOps& ops) {
  if (ops.writeMask != kAllChannels) return BlendPath::kGeneral;
  const BlendPath blend = BlendPathOf(ops);
  return blend == BlendPath::kInvSourceColour ? BlendPath::kGeneral : blend;
}

DepthOrder ChooseDepthOrder(const PixelOps& ops) {
  if (ops.alphaTest) return DepthOrder::kAfterAlphaTest;
  return ops.depthTest ? DepthOrder::kFirst : DepthOrder::kNone;
}

}  // namespace

PixelPath MakePixelPath(const PixelOps& ops, const StagesSetup& stages) {
  PixelPath path;
  path.depth = ChooseDepthOrder(ops);
  path.write = path.depth == DepthOrder::kAfterAlphaTest ? BlendPath::kGeneral : ChooseWrite(ops);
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
