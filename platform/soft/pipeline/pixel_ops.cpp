// SPDX-License-Identifier: MIT
#include "soft/pipeline/pixel_ops.h"

#include "soft/pipeline/render_states.h"

namespace soft::pipeline {

// Gathers the render states into the PixelOps the per-pixel code reads. Without a depth buffer
// both the depth test and depth writes are off, which lets WritePixel dereference its depth
// pointer after checking depthTest alone.
PixelOps MakePixelOps(const DeviceState& state, const RenderTarget& target) {
  PixelOps ops;
  ops.alphaTest = RenderStateOn(state, D3DRS_ALPHATESTENABLE);
  ops.alphaFunc = RenderState(state, D3DRS_ALPHAFUNC);
  ops.alphaRef = RenderState(state, D3DRS_ALPHAREF) & 0xFF;
  const bool hasDepth = target.depth != nullptr;
  ops.depthTest = hasDepth && RenderState(state, D3DRS_ZENABLE) != D3DZB_FALSE;
  ops.depthFunc = RenderState(state, D3DRS_ZFUNC);
  ops.depthPassMask = ComparisonMask(ops.depthFunc);
  ops.depthWrite = ops.depthTest && RenderStateOn(state, D3DRS_ZWRITEENABLE);
  ops.blend = RenderStateOn(state, D3DRS_ALPHABLENDENABLE);
  ops.srcBlend = RenderState(state, D3DRS_SRCBLEND);
  ops.destBlend = RenderState(state, D3DRS_DESTBLEND);
  // Runs after both factors are read, as it may replace destBlend: BOTHSRCALPHA gives SRCALPHA /
  // INVSRCALPHA whatever D3DRS_DESTBLEND holds.
  ResolveBothFactors(ops.srcBlend, ops.destBlend);
  ops.blendOp = RenderState(state, D3DRS_BLENDOP);
  ops.blendFactor = RenderState(state, D3DRS_BLENDFACTOR);
  const DWORD mask = RenderState(state, D3DRS_COLORWRITEENABLE);
  ops.writeMask = ((mask & D3DCOLORWRITEENABLE_RED) ? 0x00FF0000u : 0u) |
                  ((mask & D3DCOLORWRITEENABLE_GREEN) ? 0x0000FF00u : 0u) |
                  ((mask & D3DCOLORWRITEENABLE_BLUE) ? 0x000000FFu : 0u);
  return ops;
}

}  // namespace soft::pipeline
