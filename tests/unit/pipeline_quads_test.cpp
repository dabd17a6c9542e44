// SPDX-License-Identifier: MIT
// The modulated-texture spans and lines work four pixels a step; each step must give every
// pixel and depth the general path gives one pixel at a time. The cases aim at the rules of
// that stepping: spans of every length modulo four, quads where only some pixels pass the depth
// test or meet their own depth again, samples at and beyond a texture's edges (and far beyond,
// where a lane falls back to the one-pixel sampler) in every addressing mode, and lines in every
// octant, with and without their last pixel. The depth buffer's rows are longer than the colour
// buffer's, as a target may have them. Both builds of the loops run: the AVX2 one (where the
// processor and the build have it) and the SSE2 one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/pipeline_canvas.h"
#include "soft/pipeline/draw_context.h"
#include "soft/pipeline/primitive_drawing.h"
#include "soft/pipeline/instruction_set.h"
#include "soft/pipeline/vertex_processing.h"

namespace {

using pipeline_test::Canvas;
namespace pl = soft::pipeline;

constexpr int kWidth = 64, kHeight = 48;
constexpr int kTextureSize = 8;
constexpr int kDepthPad = 5;

// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1
struct Vertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

soft::TextureData Texture(D3DFORMAT format) {
  soft::TextureData t;
  t.format = format;
  soft::PixelLevel level{kTextureSize, kTextureSize,
                         soft::PixelVector<uint32_t>(size_t(kTextureSize) * kTextureSize)};
  uint32_t seed = 99;
  for (uint32_t& texel : level.texels) {
    seed = seed * 1664525u + 1013904223u;
    texel = seed;
  }
  t.levels.push_back(level);
  return t;
}

// Thin triangles whose rows are 1 to 9 pixels long, then wide ones under a perspective that
// carries the coordinates from before the texture's start to past its end (−0.4 … 1.4), and
// one reaching far beyond it (−3 … 5).
std::vector<Vertex> Triangles() {
  std::vector<Vertex> v;
  for (int length = 1; length <= 9; ++length) {
    const float x = 2.0f + 6.0f * float(length - 1), y = 2.0f;
    const float w = float(length);
    v.push_back({x, y, 0.3f, 1, 0xFFFF8040, 0x00203040, -0.2f, -0.2f});
    v.push_back({x + w, y, 0.6f, 1, 0xC040FF80, 0x00402010, 1.2f, 0.1f});
    v.push_back({x, y + 12, 0.5f, 1, 0x80FFFFFF, 0x00000000, 0.3f, 1.2f});
  }
  const Vertex wide[] = {
      {1, 16, 0.2f, 1.0f, 0xFFFFFFFF, 0x00102030, -0.4f, -0.4f},
      {62, 18, 0.8f, 0.25f, 0xFF80FF40, 0x00301020, 1.4f, -0.4f},
      {8, 46, 0.5f, 0.6f, 0xA0FF2080, 0x00000000, -0.4f, 1.4f},
      {60, 20, 0.4f, 1, 0xFF4080FF, 0x00405060, 5, -3},
      {63, 47, 0.7f, 1, 0xFFFFFF00, 0x00000000, 5, 5},
      {30, 47, 0.1f, 1, 0x60FF00FF, 0x00101010, -3, 5},
  };
  v.insert(v.end(), std::begin(wide), std::end(wide));
  return v;
}

// Lines from the middle out in 24 directions (every octant, the axes and the diagonals among
// them), at lengths that end anywhere within a quad.
std::vector<Vertex> Lines() {
  std::vector<Vertex> v;
  constexpr int kDirections = 24;
  for (int i = 0; i < kDirections; ++i) {
    const double angle = 2 * M_PI * i / kDirections;
    const float length = 9.0f + float(i % 5) * 3.3f;
    const float cx = 32.3f, cy = 24.6f;
    const float ex = cx + length * float(std::cos(angle)),
                ey = cy + length * float(std::sin(angle));
    v.push_back({cx, cy, 0.2f + 0.02f * float(i), 1.0f, 0xFFFF8040, 0x00304050, 0.5f, 0.5f});
    v.push_back({ex, ey, 0.7f, 0.3f, 0x8040FFC0, 0x00102030, -0.4f + 0.1f * float(i % 3), 1.4f});
  }
  // Two that leave the canvas, so that the scissor cuts quads.
  v.push_back({58.4f, 4.2f, 0.3f, 1, 0xFFFFFFFF, 0, 0, 0});
  v.push_back({75.1f, 33.7f, 0.6f, 1, 0xFF00FF00, 0, 1, 1});
  v.push_back({-6.3f, 40.2f, 0.3f, 1, 0xFFFFFFFF, 0, 0, 0});
  v.push_back({11.6f, 44.9f, 0.6f, 1, 0xFF0000FF, 0, 1, 1});
  return v;
}

// Depths that change every pixel, so that a quad's pixels pass and fail side by side.
Canvas Patterned() {
  Canvas c(kWidth, kHeight, 0xFF000000, 0xFFFF, kDepthPad);
  uint32_t seed = 777;
  for (size_t i = 0; i < c.depth.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    if (i < c.colour.size()) c.colour[i] = 0xFF000000u | (seed >> 8);
    c.depth[i] = uint16_t(i % 3 == 0 ? 0xFFFF : (seed >> 16));
  }
  return c;
}

void Draw(const pl::DrawContext& ctx, const std::vector<Vertex>& v, bool asLines) {
  const soft::VertexInput input{reinterpret_cast<const uint8_t*>(v.data()), UINT(sizeof(Vertex)),
                                kFvf, UINT(v.size())};
  pl::ClipVertex c[3];
  const size_t step = asLines ? 2 : 3;
  for (size_t first = 0; first + step <= v.size(); first += step) {
    for (size_t k = 0; k < step; ++k) {
      ASSERT_TRUE(pl::ProcessVertex(ctx.vertex, input, UINT(first + k), c[k]));
    }
    if (asLines) {
      pl::DrawLine(ctx, c[0], c[1]);
    } else {
      pl::DrawTriangle(ctx, c[0], c[1], c[2], false);
    }
  }
}

struct Case {
  const char* name;
  DWORD address;
  DWORD filter;
  D3DFORMAT format;
  void (*apply)(soft::DeviceState&);
};

void Nothing(soft::DeviceState&) {}
void Specular(soft::DeviceState& s) {
  s.renderStates[D3DRS_SPECULARENABLE] = TRUE;
}
void SourceAlpha(soft::DeviceState& s) {
  s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
  s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
  s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
}
void AlphaTest(soft::DeviceState& s) {
  s.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
  s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
  s.renderStates[D3DRS_ALPHAREF] = 0x60;
}
void SourceAlphaDepthLess(soft::DeviceState& s) {
  SourceAlpha(s);
  s.renderStates[D3DRS_ZFUNC] = D3DCMP_LESS;
}
void NoDepthTest(soft::DeviceState& s) {
  s.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE;
}
void DepthGreaterNoWrites(soft::DeviceState& s) {
  s.renderStates[D3DRS_ZFUNC] = D3DCMP_GREATER;
  s.renderStates[D3DRS_ZWRITEENABLE] = FALSE;
}
void WriteMaskAndAdd(soft::DeviceState& s) {
  s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
  s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ONE;
  s.renderStates[D3DRS_COLORWRITEENABLE] = D3DCOLORWRITEENABLE_GREEN;
}

const Case kCases[] = {
    {"wrap, linear", D3DTADDRESS_WRAP, D3DTEXF_LINEAR, D3DFMT_A8R8G8B8, Nothing},
    {"mirror, linear, specular", D3DTADDRESS_MIRROR, D3DTEXF_LINEAR, D3DFMT_A8R8G8B8, Specular},
    {"clamp, linear, opaque texture", D3DTADDRESS_CLAMP, D3DTEXF_LINEAR, D3DFMT_X8R8G8B8, Nothing},
    {"border, linear, source-alpha blend", D3DTADDRESS_BORDER, D3DTEXF_LINEAR, D3DFMT_A8R8G8B8,
     SourceAlpha},
    {"wrap, linear, source-alpha blend, depth less", D3DTADDRESS_WRAP, D3DTEXF_LINEAR,
     D3DFMT_A8R8G8B8, SourceAlphaDepthLess},
    {"mirror once, linear, alpha test", D3DTADDRESS_MIRRORONCE, D3DTEXF_LINEAR, D3DFMT_A8R8G8B8,
     AlphaTest},
    {"wrap, point", D3DTADDRESS_WRAP, D3DTEXF_POINT, D3DFMT_A8R8G8B8, Nothing},
    {"border, point, opaque, no depth test", D3DTADDRESS_BORDER, D3DTEXF_POINT, D3DFMT_X8R8G8B8,
     NoDepthTest},
    {"clamp, linear, depth greater without writes", D3DTADDRESS_CLAMP, D3DTEXF_LINEAR,
     D3DFMT_A8R8G8B8, DepthGreaterNoWrites},
    {"wrap, linear, added into green only", D3DTADDRESS_WRAP, D3DTEXF_LINEAR, D3DFMT_X8R8G8B8,
     WriteMaskAndAdd},
};

template <typename T>
int Differences(const std::vector<T>& a, const std::vector<T>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// Which primitives, and through which build of the loops: the AVX2 one (where the processor and
// the build have it) or the SSE2 one.
struct Run {
  bool lines, avx2;
};

// The build of the quad loops for the test's length.
class QuadBuild {
 public:
  explicit QuadBuild(bool avx2) { pl::SetQuadsInAvx2(avx2); }
  ~QuadBuild() { pl::SetQuadsInAvx2(true); }
};

class PipelineQuads : public ::testing::TestWithParam<Run> {};

TEST_P(PipelineQuads, GiveThePixelsAndDepthsOfTheOnePixelPath) {
  const bool asLines = GetParam().lines;
  const QuadBuild build(GetParam().avx2);
  const std::vector<Vertex> primitives = asLines ? Lines() : Triangles();
  for (const Case& row : kCases) {
    soft::TextureData texture = Texture(row.format);
    soft::DeviceState state = pipeline_test::PlainState(kWidth, kHeight);
    state.textures[0] = &texture;
    state.samplerStates[0][D3DSAMP_MINFILTER] = row.filter;
    state.samplerStates[0][D3DSAMP_MAGFILTER] = row.filter;
    state.samplerStates[0][D3DSAMP_ADDRESSU] = row.address;
    state.samplerStates[0][D3DSAMP_ADDRESSV] = row.address;
    state.samplerStates[0][D3DSAMP_BORDERCOLOR] = 0x80FF2000;
    row.apply(state);
    for (const bool lastPixel : {true, false}) {
      state.renderStates[D3DRS_LASTPIXEL] = lastPixel;
      Canvas fast = Patterned(), general = Patterned();
      const soft::RenderTarget fastTarget = fast.Target(), generalTarget = general.Target();
      const pl::DrawContext fastCtx = pl::MakeDrawContext(state, fastTarget, kFvf);
      ASSERT_EQ(fastCtx.path.colour, pl::ColourPath::kModulate) << row.name;
      pl::DrawContext generalCtx = pl::MakeDrawContext(state, generalTarget, kFvf);
      generalCtx.path = pl::GeneralPixelPath();
      // Twice: the second pass meets its own depths, where equality decides.
      for (int pass = 0; pass < 2; ++pass) {
        Draw(fastCtx, primitives, asLines);
        Draw(generalCtx, primitives, asLines);
      }
      EXPECT_EQ(Differences(fast.colour, general.colour), 0) << row.name;
      EXPECT_EQ(Differences(fast.depth, general.depth), 0) << row.name;
      const Canvas before = Patterned();
      const int drawn = Differences(fast.colour, before.colour);
      const int kept = int(fast.colour.size()) - drawn;
      // Both drawn and hidden pixels, so that quads mix the two.
      EXPECT_GT(drawn, asLines ? 100 : 400) << row.name;
      EXPECT_GT(kept, 0) << row.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TrianglesAndLines, PipelineQuads,
                         ::testing::Values(Run{false, true}, Run{false, false}, Run{true, true},
                                           Run{true, false}),
                         [](const auto& info) {
                           return std::string(info.param.lines ? "Lines" : "Triangles") +
                                  (info.param.avx2 ? "" : "InSse2");
                         });

}  // namespace

namespace {

// The build the device starts in: AVX2 exactly where the processor has it, unless ZANTOLO_CPU
// asks for SSE2 (the suite runs these tests both ways).
TEST(PipelineQuadBuild, FollowsTheProcessorAndTheOverride) {
  const char* choice = std::getenv("ZANTOLO_CPU");
  const bool sse2Asked = choice != nullptr && std::string_view(choice) == "sse2";
  __builtin_cpu_init();
  EXPECT_EQ(pl::QuadsInAvx2(), !sse2Asked && __builtin_cpu_supports("avx2"));
  pl::SetQuadsInAvx2(true);
  EXPECT_EQ(pl::QuadsInAvx2(), !sse2Asked && __builtin_cpu_supports("avx2"));
}

}  // namespace
