// SPDX-License-Identifier: MIT
// ID3DXSprite's quads. The quad's corners sit half a pixel up and left of the transformed
// texel grid, so that at scale 1 and whole-pixel positions each texel centre falls exactly on a
// pixel centre: such quads are copied texel for texel (the fast path), and every other quad is
// rasterized as two triangles and sampled under sampler 0's filter and addressing. Where both
// apply they give the same pixels, because a sample on a texel centre returns that texel.
#include "soft/pipeline/sprite_quad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "soft/pipeline/pixel_ops.h"
#include "soft/pipeline/sprite_spans.h"
#include "soft/pipeline/texture_sampler.h"
#include "soft/pipeline/triangle_rasterizer.h"
#include "soft/pipeline/viewport.h"

namespace soft::pipeline {
namespace {

// Positions beyond this many pixels are garbage; the rasterizer refuses them anyway.
constexpr double kMaxPosition = double{1 << 20};
// Samples taken before they are written, as one row of texels.
constexpr int kSampleRun = 64;

struct QuadSetup {
  const PixelLevel* level = nullptr;
  int64_t left = 0, top = 0, width = 0, height = 0;  // the source rectangle
  SpriteSpanContext span;
  Rect scissor;
};

bool IsWhole(double v) {
  return std::fabs(v) < kMaxPosition && v == std::floor(v);
}

bool SourceInside(const QuadSetup& q) {
  return q.left >= 0 && q.top >= 0 && q.left + q.width <= q.level->width &&
         q.top + q.height <= q.level->height;
}

// Unscaled (or mirrored), unrotated, whole-pixel quads inside their texture copy texels.
bool CopyTexels(const QuadSetup& q, const SpriteQuad& quad, const RenderTarget& target) {
  const bool axisAligned = quad.m12 == 0.0f && quad.m21 == 0.0f;
  if (!axisAligned || std::fabs(quad.m11) != 1.0f || std::fabs(quad.m22) != 1.0f) return false;
  // Screen position of the source rectangle's top-left corner.
  const double x0 = (0.0 - quad.centreX) * quad.m11 + quad.m41;
  const double y0 = (0.0 - quad.centreY) * quad.m22 + quad.m42;
  if (!IsWhole(x0) || !IsWhole(y0) || !SourceInside(q)) return false;
  const int stepX = quad.m11 > 0 ? 1 : -1;
  const int stepY = quad.m22 > 0 ? 1 : -1;
  // Pixel columns [px0, px1) and rows [py0, py1) the quad covers.
  const int64_t px0 = stepX > 0 ? static_cast<int64_t>(x0) : static_cast<int64_t>(x0) - q.width;
  const int64_t py0 = stepY > 0 ? static_cast<int64_t>(y0) : static_cast<int64_t>(y0) - q.height;
  const int64_t cx0 = std::max<int64_t>(px0, q.scissor.left);
  const int64_t cx1 = std::min<int64_t>(px0 + q.width, q.scissor.right);
  const int64_t cy0 = std::max<int64_t>(py0, q.scissor.top);
  const int64_t cy1 = std::min<int64_t>(py0 + q.height, q.scissor.bottom);
  if (cx0 >= cx1 || cy0 >= cy1) return true;
  // Texel offset of the first covered pixel of the first covered row.
  const int64_t u0 = stepX > 0 ? cx0 - px0 : (px0 + q.width - 1) - cx0;
  const int64_t v0 = stepY > 0 ? cy0 - py0 : (py0 + q.height - 1) - cy0;
  SpriteBlock block;
  block.src = q.level->texels.data() + (q.top + v0) * q.level->width + q.left + u0;
  block.step = stepX;
  block.srcRowStep = stepY * static_cast<ptrdiff_t>(q.level->width);
  block.colour = target.color + cy0 * target.colorPitch + cx0;
  block.colourPitch = target.colorPitch;
  if (target.depth != nullptr) {
    block.depth = target.depth + cy0 * target.depthPitch + cx0;
    block.depthPitch = target.depthPitch;
  }
  block.count = static_cast<int>(cx1 - cx0);
  block.rows = static_cast<int>(cy1 - cy0);
  SelectSpriteSpan(q.span)(q.span, block);
  return true;
}

void SampleQuad(const QuadSetup& q, const SpriteQuad& quad, const RenderTarget& target,
                const SamplerSetup& sampler) {
  const double det =
      static_cast<double>(quad.m11) * quad.m22 - static_cast<double>(quad.m21) * quad.m12;
  if (det == 0.0 || !std::isfinite(det)) return;
  const auto toScreenX = [&](double u, double v) {
    return (u - quad.centreX) * quad.m11 + (v - quad.centreY) * quad.m21 + quad.m41 - 0.5;
  };
  const auto toScreenY = [&](double u, double v) {
    return (u - quad.centreX) * quad.m12 + (v - quad.centreY) * quad.m22 + quad.m42 - 0.5;
  };
  const double w = static_cast<double>(q.width), h = static_cast<double>(q.height);
  const double cu[4] = {0, w, w, 0}, cv[4] = {0, 0, h, h};
  float sx[4], sy[4];
  for (int i = 0; i < 4; ++i) {
    const double x = toScreenX(cu[i], cv[i]), y = toScreenY(cu[i], cv[i]);
    if (!(std::fabs(x) < kMaxPosition) || !(std::fabs(y) < kMaxPosition)) return;
    sx[i] = static_cast<float>(x);
    sy[i] = static_cast<float>(y);
  }
  // Inverse of the 2×2 part: texel offset per screen pixel step.
  const double dudx = quad.m22 / det, dudy = -quad.m21 / det;
  const double dvdx = -quad.m12 / det, dvdy = quad.m11 / det;
  const double footprint = std::max(std::hypot(dudx, dvdx), std::hypot(dudy, dvdy));
  const DWORD filter = footprint > 1.0 ? sampler.minFilter : sampler.magFilter;
  const bool opaque = quad.texture->format == D3DFMT_X8R8G8B8;
  // The pixels go through the same specialised span loops as copied texels: a run of samples
  // is a row of texels like any other.
  const SpriteSpanFn writeSpan = SelectSpriteSpan(q.span);
  const auto shadeSpan = [&](int py, int begin, int end) {
    // Pixel centre (px, py) of the rasterizer is the point (px + 0.5, py + 0.5) of the quad.
    const double y = py + 0.5 - quad.m42;
    uint32_t texels[kSampleRun];
    for (int runStart = begin; runStart < end; runStart += kSampleRun) {
      const int count = std::min(kSampleRun, end - runStart);
      for (int k = 0; k < count; ++k) {
        const double x = runStart + k + 0.5 - quad.m41;
        const double u = quad.centreX + dudx * x + dudy * y;
        const double v = quad.centreY + dvdx * x + dvdy * y;
        texels[k] = SampleLevel(*q.level, opaque, static_cast<double>(q.left) + u,
                                static_cast<double>(q.top) + v, filter, sampler.addressU,
                                sampler.addressV, sampler.border);
      }
      SpriteBlock block;
      block.src = texels;
      block.colour = target.color + static_cast<size_t>(py) * target.colorPitch + runStart;
      if (target.depth != nullptr) {
        block.depth = target.depth + static_cast<size_t>(py) * target.depthPitch + runStart;
      }
      block.count = count;
      block.rows = 1;
      writeSpan(q.span, block);
    }
  };
  const float ax[3] = {sx[0], sx[1], sx[2]}, ay[3] = {sy[0], sy[1], sy[2]};
  const float bx[3] = {sx[0], sx[2], sx[3]}, by[3] = {sy[0], sy[2], sy[3]};
  RasterizeTriangle(ax, ay, q.scissor, shadeSpan);
  RasterizeTriangle(bx, by, q.scissor, shadeSpan);
}

bool MakeQuadSetup(const SpriteTargetSetup& setup, const RenderTarget& target,
                   const SpriteQuad& quad, QuadSetup& q) {
  if (quad.texture == nullptr || quad.texture->levels.empty() || target.color == nullptr) {
    return false;
  }
  q.level = &quad.texture->levels[0];
  if (q.level->width <= 0 || q.level->height <= 0 ||
      q.level->texels.size() < static_cast<size_t>(q.level->width) * q.level->height) {
    return false;
  }
  q.left = quad.source.left;
  q.top = quad.source.top;
  q.width = static_cast<int64_t>(quad.source.right) - quad.source.left;
  q.height = static_cast<int64_t>(quad.source.bottom) - quad.source.top;
  if (q.width <= 0 || q.height <= 0) return false;
  q.scissor = setup.scissor;
  if (q.scissor.Empty()) return false;
  q.span.ops = setup.ops;
  q.span.z = QuantizeDepth(quad.z);
  q.span.tint = quad.color;
  q.span.alphaOr = quad.texture->format == D3DFMT_X8R8G8B8 ? kOpaqueAlpha : 0;
  return true;
}

bool DrawTexelCopy(const SpriteTargetSetup& setup, const RenderTarget& target,
                   const SpriteQuad& quad) {
  QuadSetup q;
  if (!MakeQuadSetup(setup, target, quad, q)) return true;
  return CopyTexels(q, quad, target);
}

void DrawSampled(const SpriteTargetSetup& setup, const DeviceState& state,
                 const RenderTarget& target, const SpriteQuad& quad) {
  QuadSetup q;
  if (MakeQuadSetup(setup, target, quad, q))
    SampleQuad(q, quad, target, MakeSamplerSetup(state, 0));
}

}  // namespace

SpriteTargetSetup MakeSpriteTargetSetup(const DeviceState& state, const RenderTarget& target) {
  return SpriteTargetSetup{MakeViewport(state, target).scissor, MakePixelOps(state, target)};
}

void DrawSpriteQuad(const SpriteTargetSetup& setup, const DeviceState& state,
                    const RenderTarget& target, const SpriteQuad& quad) {
  if (!DrawTexelCopy(setup, target, quad)) DrawSampled(setup, state, target, quad);
}

bool DrawSpriteTexelCopy(const DeviceState& state, const RenderTarget& target,
                         const SpriteQuad& quad) {
  return DrawTexelCopy(MakeSpriteTargetSetup(state, target), target, quad);
}

void DrawSpriteSampled(const DeviceState& state, const RenderTarget& target,
                       const SpriteQuad& quad) {
  DrawSampled(MakeSpriteTargetSetup(state, target), state, target, quad);
}

}  // namespace soft::pipeline

namespace soft {

void DrawSpriteQuad(const DeviceState& state, const RenderTarget& target, const SpriteQuad& quad) {
  pipeline::DrawSpriteQuad(pipeline::MakeSpriteTargetSetup(state, target), state, target, quad);
}

}  // namespace soft
