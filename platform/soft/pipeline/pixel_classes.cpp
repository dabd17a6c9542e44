// SPDX-License-Identifier: MIT
#include "soft/pipeline/pixel_classes.h"

namespace soft::pipeline {
namespace {

// Sorts a draw's blend, alpha test and depth test into the special forms, each function falling
// back to kGeneral when none fits. Factors are compared as they stand, so ResolveBothFactors must
// have run on them.
bool AddsFactors(const PixelOps& ops, DWORD srcFactor, DWORD destFactor) {
  return ops.blendOp == D3DBLENDOP_ADD && ops.srcBlend == srcFactor && ops.destBlend == destFactor;
}

}  // namespace

BlendPath BlendPathOf(const PixelOps& ops) {
  // ONE / ZERO replaces only under ADD; REVSUBTRACT with the same factors gives d·0 − s·255,
  // clamped to 0.
  if (!ops.blend || AddsFactors(ops, D3DBLEND_ONE, D3DBLEND_ZERO)) return BlendPath::kReplace;
  if (AddsFactors(ops, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA)) return BlendPath::kSourceAlpha;
  if (AddsFactors(ops, D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA)) {
    return BlendPath::kInvSourceColour;
  }
  return BlendPath::kGeneral;
}

AlphaTestPath AlphaTestPathOf(const PixelOps& ops) {
  if (!ops.alphaTest || ops.alphaFunc == D3DCMP_ALWAYS) return AlphaTestPath::kOff;
  return ops.alphaFunc == D3DCMP_GREATER ? AlphaTestPath::kGreater : AlphaTestPath::kGeneral;
}

DepthTestPath DepthTestPathOf(const PixelOps& ops) {
  if (!ops.depthTest) return DepthTestPath::kOff;
  if (ops.depthFunc == D3DCMP_LESSEQUAL && ops.depthWrite) return DepthTestPath::kLessEqualWrite;
  return DepthTestPath::kGeneral;
}

}  // namespace soft::pipeline
