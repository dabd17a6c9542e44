// SPDX-License-Identifier: MIT
#include "soft/pipeline/draw_context.h"

#include "soft/pipeline/render_states.h"

namespace soft::pipeline {

// Fills the context in dependency order: the vertex setup needs the viewport, the clip setup needs
// the vertex layout and attribute count, and the pixel path needs the finished pixel operations
// and stages. The context keeps only a pointer to the target, which must therefore outlive it.
DrawContext MakeDrawContext(const DeviceState& state, const RenderTarget& target, DWORD fvf) {
  DrawContext ctx;
  ctx.target = &target;
  ctx.viewport = MakeViewport(state, target);
  ctx.vertex = MakeVertexSetup(state, ctx.viewport, fvf);
  // Pretransformed vertices get no depth planes, whatever D3DRS_CLIPPING says.
  ctx.clip.depthPlanes = RenderStateOn(state, D3DRS_CLIPPING) && !ctx.vertex.layout.pretransformed;
  ctx.clip.attrCount = ctx.vertex.attrCount;
  ctx.ops = MakePixelOps(state, target);
  ctx.stages = MakeStagesSetup(state);
  ctx.fillMode = RenderState(state, D3DRS_FILLMODE);
  ctx.cullMode = RenderState(state, D3DRS_CULLMODE);
  ctx.flat = RenderState(state, D3DRS_SHADEMODE) == D3DSHADE_FLAT;
  ctx.lastPixel = RenderStateOn(state, D3DRS_LASTPIXEL);
  for (int i = 0; i < ctx.stages.count; ++i) {
    const StageSetup& s = ctx.stages.stages[i];
    ctx.lodNeeded = ctx.lodNeeded || (s.readsTexture && s.sampler.needsLod);
  }
  ctx.path = MakePixelPath(ctx.ops, ctx.stages);
  return ctx;
}

}  // namespace soft::pipeline
