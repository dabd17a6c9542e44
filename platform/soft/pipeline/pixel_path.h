// SPDX-License-Identifier: MIT
// How a draw's pixels are made, decided once per draw from its states, so that lines and
// triangle spans run a loop made for that combination instead of asking the states at every
// pixel. Every path gives exactly the pixels of the general one (colour cascade, level of
// detail, alpha test, depth test, blend, write mask in that order); they only leave out work
// whose result cannot matter.
#pragma once

#include "soft/pipeline/pixel_classes.h"
#include "soft/pipeline/pixel_ops.h"
#include "soft/pipeline/texture_sampler.h"
#include "soft/pipeline/texture_stages.h"

namespace soft::pipeline {

enum class ColourPath {
  kDiffuse,   // the vertex colour (and specular) as it is
  kModulate,  // stage 0's texture × the vertex colour, sampled from one level
  kGeneral,   // the whole cascade, with the level of detail where it matters
};

enum class DepthOrder {
  kNone,            // no depth test: the colour goes straight to the blend
  kFirst,           // no alpha test, so the depth test cannot depend on the colour: it runs
                    // before the colour is made, and hidden pixels cost no sampling
  kAfterAlphaTest,  // the alpha test needs the colour first: the general order
};

struct PixelPath {
  ColourPath colour = ColourPath::kGeneral;
  DepthOrder depth = DepthOrder::kAfterAlphaTest;
  // kReplace or kSourceAlpha with every channel written; any other is kGeneral.
  BlendPath write = BlendPath::kGeneral;
  // kModulate on a texture with a level of detail that matters: right for lines (level of
  // detail 0) and for triangles shown to be magnified everywhere; others take kGeneral.
  bool modulateWhenMagnified = false;
  LevelSampler level;  // for kModulate
};

PixelPath MakePixelPath(const PixelOps& ops, const StagesSetup& stages);

// The general path for everything: what the fast paths are measured against.
inline PixelPath GeneralPixelPath() {
  return PixelPath{};
}

}  // namespace soft::pipeline
