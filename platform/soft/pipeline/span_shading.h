// SPDX-License-Identifier: MIT
// The per-pixel work of lines and triangle spans, one instance per combination of a PixelPath:
// the colour is made only for pixels the depth test lets through (where the test cannot depend
// on it), and nothing but plain fields is read per pixel.
#pragma once

#include "soft/pipeline/fragment_shading.h"
#include "soft/pipeline/modulate_sse2.h"
#include "soft/pipeline/pixel_path.h"

namespace soft::pipeline {

// The attributes a colour path reads (ascending indices into Fragment::attr); returns how many.
inline int ShadedAttrs(const DrawContext& ctx, ColourPath colour, bool flat, int* indices) {
  int n = 0;
  if (colour == ColourPath::kGeneral) {
    for (int k = 0; k < ctx.vertex.attrCount; ++k) indices[n++] = k;
    return n;
  }
  if (!flat) {
    // The shortcuts read the specular colour only to add it.
    const int colourAttrs = ctx.stages.specularAdd ? kTexAttr : kSpecularAttr;
    for (int k = 0; k < colourAttrs; ++k) indices[n++] = k;
  }
  const int set = ctx.stages.stages[0].texSet;
  if (colour == ColourPath::kModulate && set < ctx.vertex.texSetCount) {
    indices[n++] = kTexAttr + 2 * set;
    indices[n++] = kTexAttr + 2 * set + 1;
  }
  return n;
}

// The source colour: f holds (at least) the attributes ShadedAttrs names, and the levels of
// detail for the general path.
template <ColourPath C>
inline uint32_t ShadeColour(const DrawContext& ctx, const Fragment& f, const float* flat) {
  if constexpr (C == ColourPath::kGeneral) {
    return ShadeFragment(ctx, f, flat);
  } else {
    const float* c = flat != nullptr ? flat : f.attr;
    if constexpr (C == ColourPath::kDiffuse) {
      const Colour4 diffuse{c[kDiffuseAttr], c[kDiffuseAttr + 1], c[kDiffuseAttr + 2],
                            c[kDiffuseAttr + 3]};
      const Colour4 specular = ctx.stages.specularAdd
                                   ? Colour4{c[kSpecularAttr], c[kSpecularAttr + 1],
                                             c[kSpecularAttr + 2], c[kSpecularAttr + 3]}
                                   : Colour4{};
      return PackColour(AddSpecular(ctx.stages, diffuse, specular));
    } else {
      const int set = ctx.stages.stages[0].texSet;
      const uint32_t texel =
          ctx.path.level.Sample(TexCoordAt(ctx, f.attr, set, 0), TexCoordAt(ctx, f.attr, set, 1));
      return ModulatePacked(ctx.stages, c + kDiffuseAttr, c + kSpecularAttr, texel);
    }
  }
}

// Blend and write mask of a pixel that passed its tests.
template <BlendPath W>
inline void WriteColour(const PixelOps& ops, uint32_t src, uint32_t* colour) {
  if constexpr (W == BlendPath::kReplace) {
    *colour = kOpaqueAlpha | (src & kAllChannels);
  } else if constexpr (W == BlendPath::kSourceAlpha) {
    *colour = BlendSrcAlpha(src, *colour);
  } else {
    const uint32_t value =
        ops.blend ? Blend(ops.blendOp, ops.srcBlend, ops.destBlend, ops.blendFactor, src, *colour)
                  : src;
    *colour = ApplyWriteMask(ops.writeMask, value, *colour);
  }
}

// One pixel: zAt() gives its depth (not asked without a depth test), shade() its colour (asked
// only when the pixel can still be drawn). depth may be null for DepthOrder::kNone.
template <DepthOrder D, BlendPath W, typename DepthAt, typename Shade>
inline void ShadePixel(const PixelOps& ops, uint32_t* colour, uint16_t* depth, DepthAt&& zAt,
                       Shade&& shade) {
  if constexpr (D == DepthOrder::kNone) {
    WriteColour<W>(ops, shade(), colour);
  } else if constexpr (D == DepthOrder::kFirst) {
    const uint16_t z = QuantizeDepth(zAt());
    if (!MaskedCompare(ops.depthPassMask, z, *depth)) return;
    if (ops.depthWrite) *depth = z;
    WriteColour<W>(ops, shade(), colour);
  } else {
    const uint16_t z = QuantizeDepth(zAt());
    WritePixel(ops, shade(), z, colour, depth);
  }
}

// &Kernel<C, D, W>::Draw for a path's combination: the instance that runs it.
template <template <ColourPath, DepthOrder, BlendPath> class Kernel, ColourPath C, DepthOrder D>
constexpr auto KernelFor(BlendPath w) {
  if constexpr (D == DepthOrder::kAfterAlphaTest) {
    return &Kernel<C, D, BlendPath::kGeneral>::Draw;  // WritePixel does the rest
  } else {
    switch (w) {
      case BlendPath::kReplace:
        return &Kernel<C, D, BlendPath::kReplace>::Draw;
      case BlendPath::kSourceAlpha:
        return &Kernel<C, D, BlendPath::kSourceAlpha>::Draw;
      default:
        return &Kernel<C, D, BlendPath::kGeneral>::Draw;
    }
  }
}

template <template <ColourPath, DepthOrder, BlendPath> class Kernel, ColourPath C>
constexpr auto KernelFor(DepthOrder d, BlendPath w) {
  switch (d) {
    case DepthOrder::kNone:
      return KernelFor<Kernel, C, DepthOrder::kNone>(w);
    case DepthOrder::kFirst:
      return KernelFor<Kernel, C, DepthOrder::kFirst>(w);
    default:
      return KernelFor<Kernel, C, DepthOrder::kAfterAlphaTest>(w);
  }
}

template <template <ColourPath, DepthOrder, BlendPath> class Kernel>
constexpr auto KernelFor(ColourPath c, DepthOrder d, BlendPath w) {
  switch (c) {
    case ColourPath::kDiffuse:
      return KernelFor<Kernel, ColourPath::kDiffuse>(d, w);
    case ColourPath::kModulate:
      return KernelFor<Kernel, ColourPath::kModulate>(d, w);
    default:
      return KernelFor<Kernel, ColourPath::kGeneral>(d, w);
  }
}

}  // namespace soft::pipeline
