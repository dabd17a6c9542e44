#include "soft/pipeline/line_drawing.h"

#include <cmath>

#include "soft/pipeline/line_rasterizer.h"
#include "soft/pipeline/modulate_sse2.h"
#include "soft/pipeline/span_shading.h"

namespace soft::pipeline {
namespace {

// What varies along a line, as start + delta · t with the deltas taken once per line: 1/w and
// the attributes the pixels read.
struct LineInterpolants {
  float rhw0 = 0, drhw = 0;
  int count = 0;
  int index[kMaxAttrs] = {};
  float start[kMaxAttrs] = {};
  float delta[kMaxAttrs] = {};

  // The attributes (perspective-corrected) at position t.
  void AttrsAt(float t, float* attr) const {
    const float rhw = rhw0 + drhw * t;
    const float w = rhw != 0.0f ? 1.0f / rhw : 0.0f;
    for (int k = 0; k < count; ++k) attr[index[k]] = (start[k] + delta[k] * t) * w;
  }
};

LineInterpolants MakeInterpolants(const ScreenVertex& a, const ScreenVertex& b, const int* indices,
                                  int count) {
  LineInterpolants li;
  li.rhw0 = a.rhw;
  li.drhw = b.rhw - a.rhw;
  li.count = count;
  for (int k = 0; k < count; ++k) {
    const int i = indices[k];
    li.index[k] = i;
    li.start[k] = a.attr[i];
    li.delta[k] = b.attr[i] - a.attr[i];
  }
  return li;
}

#if defined(__SSE2__)
// Stage 0's texture × the interpolated colours, with the colours in registers: the same
// start + delta · t and the same multiplication by w, lane by lane, as LineInterpolants.
struct ModulatedLine {
  __m128 diffuse0, dDiffuse, specular0 = _mm_setzero_ps(), dSpecular = _mm_setzero_ps();
  float u0 = 0, du = 0, v0 = 0, dv = 0;
  float rhw0, drhw;
  bool specular, hasTexSet = false;

  ModulatedLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b)
      : diffuse0(BgraOf(a.attr + kDiffuseAttr)),
        dDiffuse(_mm_sub_ps(BgraOf(b.attr + kDiffuseAttr), diffuse0)),
        rhw0(a.rhw),
        drhw(b.rhw - a.rhw),
        specular(ctx.stages.specularAdd) {
    if (specular) {
      specular0 = BgraOf(a.attr + kSpecularAttr);
      dSpecular = _mm_sub_ps(BgraOf(b.attr + kSpecularAttr), specular0);
    }
    const int set = ctx.stages.stages[0].texSet;
    if (set < ctx.vertex.texSetCount) {
      hasTexSet = true;
      const int k = kTexAttr + 2 * set;
      u0 = a.attr[k];
      du = b.attr[k] - a.attr[k];
      v0 = a.attr[k + 1];
      dv = b.attr[k + 1] - a.attr[k + 1];
    }
  }

  uint32_t ColourAt(const DrawContext& ctx, float t) const {
    const float rhw = rhw0 + drhw * t;
    const float w = rhw != 0.0f ? 1.0f / rhw : 0.0f;
    const __m128 t4 = _mm_set1_ps(t), w4 = _mm_set1_ps(w);
    const __m128 tint = _mm_mul_ps(_mm_add_ps(diffuse0, _mm_mul_ps(dDiffuse, t4)), w4);
    const __m128 added =
        specular ? _mm_mul_ps(_mm_add_ps(specular0, _mm_mul_ps(dSpecular, t4)), w4) : tint;
    // A set the vertices do not have reads as 0, whatever w is.
    const uint32_t texel = hasTexSet ? ctx.path.level.Sample((u0 + du * t) * w, (v0 + dv * t) * w)
                                     : ctx.path.level.Sample(0.0f, 0.0f);
    return ModulateVectors(tint, specular, added, texel);
  }
};
#endif

// Every pixel of the line through the pixel operations: its depth a.z + (b.z − a.z) · t,
// shade(t) its colour.
template <DepthOrder D, ColourWrite W, typename Shade>
void ShadeLinePixels(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                     bool lastPixel, Shade&& shade) {
  const float z0 = a.z, dz = b.z - a.z;
  const RenderTarget& target = *ctx.target;
  RasterizeLine(a.x, a.y, b.x, b.y, ctx.viewport.scissor, lastPixel, [&](int px, int py, float t) {
    uint32_t* colour = target.color + static_cast<size_t>(py) * target.colorPitch + px;
    uint16_t* depth = D == DepthOrder::kNone || target.depth == nullptr
                          ? nullptr
                          : target.depth + static_cast<size_t>(py) * target.depthPitch + px;
    ShadePixel<D, W>(
        ctx.ops, colour, depth, [&] { return z0 + dz * t; }, [&] { return shade(t); });
  });
}

template <ColourPath C, DepthOrder D, ColourWrite W>
struct LineKernel {
  static void Draw(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                   const float* flatColours, bool lastPixel) {
#if defined(__SSE2__)
    if constexpr (C == ColourPath::kModulate) {
      if (flatColours == nullptr) {
        DrawModulated(ctx, a, b, lastPixel);
        return;
      }
    }
#endif
    int indices[kMaxAttrs];
    const int count = ShadedAttrs(ctx, C, flatColours != nullptr, indices);
    const LineInterpolants li = MakeInterpolants(a, b, indices, count);
    Fragment f;  // no screen-space derivatives along a line: every level of detail is 0
    ShadeLinePixels<D, W>(ctx, a, b, lastPixel, [&](float t) {
      li.AttrsAt(t, f.attr);
      return ShadeColour<C>(ctx, f, flatColours);
    });
  }

#if defined(__SSE2__)
  static void DrawModulated(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                            bool lastPixel) {
    const ModulatedLine line(ctx, a, b);
    ShadeLinePixels<D, W>(ctx, a, b, lastPixel, [&](float t) { return line.ColourAt(ctx, t); });
  }
#endif
};

}  // namespace

void DrawScreenLine(const DrawContext& ctx, const ScreenVertex& a, const ScreenVertex& b,
                    const float* flatColours, bool lastPixel) {
  const PixelPath& path = ctx.path;
  KernelFor<LineKernel>(path.colour, path.depth, path.write)(ctx, a, b, flatColours, lastPixel);
}

void DrawScreenPoint(const DrawContext& ctx, const ScreenVertex& v, const float* flatColours) {
  const PixelRect& s = ctx.viewport.scissor;
  if (!(std::fabs(v.x) < 1e9f) || !(std::fabs(v.y) < 1e9f)) return;
  const int px = RoundToPixel(v.x);
  const int py = RoundToPixel(v.y);
  if (px < s.left || px >= s.right || py < s.top || py >= s.bottom) return;
  Fragment f;
  for (float& lod : f.lod) lod = 0.0f;
  f.z = v.z;
  const float w = v.rhw != 0.0f ? 1.0f / v.rhw : 0.0f;
  for (int k = 0; k < ctx.vertex.attrCount; ++k) f.attr[k] = v.attr[k] * w;
  ShadeAndWrite(ctx, f, flatColours, px, py);
}

}  // namespace soft::pipeline
