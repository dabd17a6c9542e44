// The four-pixel loops of the modulated spans and lines built for AVX2 (quads_avx2.cpp): the
// same loops and the same pixels as their SSE2 build, the spans' double-precision plane
// arithmetic four lanes a register instead of two, and every operation in the three-operand
// encoding.
#pragma once

#include "soft/pipeline/pixel_path.h"

namespace soft::pipeline {

struct DrawContext;
struct TrianglePlanes;
struct ScreenVertex;

// Whether the loops run in their AVX2 build: where the processor has AVX2, unless turned off.
bool QuadsInAvx2();
// Turns the AVX2 build off, or back on where the processor has it (tests compare both).
void SetQuadsInAvx2(bool on);
// DrawModulatedSpans<depth, write> and DrawModulatedLine<depth, write> of the AVX2 build; only
// while QuadsInAvx2().
void DrawSpansInAvx2(DepthOrder depth, ColourWrite write, const DrawContext& ctx,
                     const TrianglePlanes& p, const float xs[3], const float ys[3]);
void DrawLineInAvx2(DepthOrder depth, ColourWrite write, const DrawContext& ctx,
                    const ScreenVertex& a, const ScreenVertex& b, bool lastPixel);

}  // namespace soft::pipeline
