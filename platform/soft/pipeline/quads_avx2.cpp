// Built with AVX2 enabled (CMakeLists.txt). The four-pixel loops it includes are compiled into
// the quad::avx2 namespace (quad_isa.h), so that none of their inline functions or templates
// can take the place of the SSE2 copies the other files use; the helpers from elsewhere that
// they call are all inlined here, which tests/build_checks/avx2_symbols.sh holds it to.
#define ZANTOLO_QUAD_ISA avx2

#include "soft/pipeline/quads_avx2.h"

#if defined(__x86_64__) && defined(__AVX2__)

#include "soft/pipeline/line_quads_sse2.h"
#include "soft/pipeline/span_quads_sse2.h"

namespace soft::pipeline {
namespace {

bool Available() {
  // Also asked from static initialisers, before the run-time's own CPU probe may have run.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

bool inAvx2 = Available();

// Draw.template operator()<D, W>() for the pair asked for.
template <typename Draw>
void WithOrder(DepthOrder depth, ColourWrite write, const Draw& draw) {
  const auto withWrite = [&]<DepthOrder D>() {
    switch (write) {
      case ColourWrite::kReplace:
        return draw.template operator()<D, ColourWrite::kReplace>();
      case ColourWrite::kSourceAlpha:
        return draw.template operator()<D, ColourWrite::kSourceAlpha>();
      case ColourWrite::kGeneral:
        return draw.template operator()<D, ColourWrite::kGeneral>();
    }
  };
  switch (depth) {
    case DepthOrder::kNone:
      return withWrite.template operator()<DepthOrder::kNone>();
    case DepthOrder::kFirst:
      return withWrite.template operator()<DepthOrder::kFirst>();
    case DepthOrder::kAfterAlphaTest:
      return withWrite.template operator()<DepthOrder::kAfterAlphaTest>();
  }
}

}  // namespace

bool QuadsInAvx2() {
  return inAvx2;
}

void SetQuadsInAvx2(bool on) {
  inAvx2 = on && Available();
}

void DrawSpansInAvx2(DepthOrder depth, ColourWrite write, const DrawContext& ctx,
                     const TrianglePlanes& p, const float xs[3], const float ys[3]) {
  WithOrder(depth, write,
            [&]<DepthOrder D, ColourWrite W>() { quad::DrawModulatedSpans<D, W>(ctx, p, xs, ys); });
}

void DrawLineInAvx2(DepthOrder depth, ColourWrite write, const DrawContext& ctx,
                    const ScreenVertex& a, const ScreenVertex& b, bool lastPixel) {
  WithOrder(depth, write, [&]<DepthOrder D, ColourWrite W>() {
    quad::DrawModulatedLine<D, W>(ctx, a, b, lastPixel);
  });
}

}  // namespace soft::pipeline

#else

namespace soft::pipeline {

bool QuadsInAvx2() {
  return false;
}

void SetQuadsInAvx2(bool) {}

void DrawSpansInAvx2(DepthOrder, ColourWrite, const DrawContext&, const TrianglePlanes&,
                     const float[3], const float[3]) {}

void DrawLineInAvx2(DepthOrder, ColourWrite, const DrawContext&, const ScreenVertex&,
                    const ScreenVertex&, bool) {}

}  // namespace soft::pipeline

#endif
