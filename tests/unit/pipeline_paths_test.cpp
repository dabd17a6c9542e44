// SPDX-License-Identifier: MIT
// The loops a draw's states choose (depth before colour, one-level sampling, the common blends)
// must give every pixel and every depth value the general path gives: the same primitives are
// drawn both ways over the same non-uniform canvas, for a table of state combinations, and
// compared element by element.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/pipeline_canvas.h"
#include "soft/pipeline/draw_context.h"
#include "soft/pipeline/primitive_drawing.h"
#include "soft/pipeline/triangle_planes.h"
#include "soft/pipeline/vertex_processing.h"

namespace {

using pipeline_test::Canvas;
using pipeline_test::FloatBits;
namespace pl = soft::pipeline;

// Sets up two draw contexts from one device state, replaces the path in one of them with
// GeneralPixelPath, draws the same vertices through both onto identical canvases and counts the
// elements that differ. Combination rows supply the states, Triangles and Stretched the geometry,
// and Patterned the starting canvas. Because all the random-looking data comes from fixed seeds, a
// fresh Patterned canvas also serves as the "before" picture that shows whether anything was
// drawn. The second test additionally asks directly whether a triangle counts as magnified, as
// equal pixels alone cannot reveal which loop ran.
constexpr int kWidth = 72, kHeight = 56;
constexpr uint16_t kHalfDepth = 32768;  // z 0.5 as D16 stores it

// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1
struct Vertex {
  // The members must stay in the order Direct3D lays out the components of kFvf: position with
  // rhw, diffuse, specular, then texture coordinates. DrawAll passes these structs on as raw
  // bytes, so a reordered or added member would be read as the wrong component.
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// Triangles that show a texture magnified, minified (many repeats on few pixels), seen nearly
// edge-on (1/w falling steeply across it), partly outside the canvas, and one at the depth the
// canvas holds here and there (for the equality tests); translucent colours.
const std::vector<Vertex>& Triangles() {
  // Every three entries form one triangle, so additions must come in threes. The last triangle has
  // z 0.5 at all corners, which matches the kHalfDepth pixels of Patterned; the equality row
  // relies on it to draw something.
  static const std::vector<Vertex> v = {
      {2, 2, 0.2f, 1, 0xC0FF8020, 0x00102030, 0, 0},
      {60, 6, 0.5f, 1, 0x8020FF80, 0x00302010, 1, 0},
      {10, 50, 0.8f, 1, 0xFF2040FF, 0x00000000, 0, 1},
      {30, 4, 0.6f, 1, 0x40FFFFFF, 0x00204060, 0, 0},
      {52, 20, 0.1f, 1, 0xFF808080, 0x00000000, 9, 0},
      {36, 30, 0.4f, 1, 0x90FF0000, 0x00601000, 9, 7},
      {4, 30, 0.3f, 1.0f, 0xFFFFFFFF, 0x00000000, 0, 0},
      {70, 34, 0.9f, 0.04f, 0xA000FF00, 0x00000000, 0.3f, 0},
      {20, 54, 0.5f, 0.5f, 0x600000FF, 0x00000000, 0, 0.6f},
      {-20, 40, 0.45f, 1, 0xFFFF00FF, 0x00101010, -1, 2},
      {50, 60, 0.55f, 1, 0xFF00FFFF, 0x00101010, 3, 5},
      {90, 10, 0.35f, 1, 0x7FFFFF00, 0x00101010, 6, -2},
      {8, 8, 0.5f, 1, 0xFFFF8000, 0x00000000, 0, 0},
      {40, 12, 0.5f, 1, 0xFF0080FF, 0x00000000, 2, 0},
      {20, 44, 0.5f, 1, 0xFF80FF00, 0x00000000, 0, 2},
  };
  return v;
}

soft::PixelLevel Level(int size, uint32_t seed) {
  soft::PixelLevel level{size, size, soft::PixelVector<uint32_t>(size_t(size) * size)};
  for (uint32_t& t : level.texels) {
    // A linear congruential step whose unsigned overflow wraps by definition, so the same seed
    // gives the same texels on every run. All 32 bits are kept, so alpha varies along with the
    // colour.
    seed = seed * 1664525u + 1013904223u;
    t = seed;
  }
  return level;
}

soft::TextureData Mipped(int size) {
  soft::TextureData t;
  // Halves the size down to 1: a size of 4 gives levels of 4, 2 and 1, and 32 gives six levels.
  // Each level has its own seed, so sampling the wrong level yields different texels instead of
  // passing unnoticed.
  for (int s = size; s >= 1; s /= 2) t.levels.push_back(Level(s, uint32_t(s) * 7919u));
  return t;
}

// One row of the table: what it sets on top of the plain state, by name for the failure message.
struct Combination {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; textures are
  // reached through the functions below instead.
  void (*apply)(soft::DeviceState&);
  // Whether the row is expected to change at least one pixel. A row that sets it to false must
  // leave the colours exactly as they were.
  bool draws = true;
};

soft::TextureData& SmallMipped() {
  // Static because a device state stores only the texture's address: the object has to outlive
  // every state and context that points to it.
  static soft::TextureData t = Mipped(4);
  return t;
}
soft::TextureData& LargeMipped() {
  static soft::TextureData t = Mipped(32);
  return t;
}
soft::TextureData& SingleLevel() {
  static soft::TextureData t = [] {
    soft::TextureData d;
    // The format has no alpha channel, so the random top byte that Level writes into each texel
    // must not act as alpha; the texture counts as opaque.
    d.format = D3DFMT_X8R8G8B8;
    d.levels.push_back(Level(8, 17));
    return d;
  }();
  return t;
}

void Textured(soft::DeviceState& s, soft::TextureData& t, DWORD filter) {
  s.textures[0] = &t;
  // One filter serves minification, magnification and the choice between mip levels, so linear
  // here also blends neighbouring levels.
  for (auto state : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
    s.samplerStates[0][state] = filter;
}

const Combination kCombinations[] = {
    {"untextured, depth less-equal with writes", [](soft::DeviceState&) {}},
    {"untextured, no depth test",
     [](soft::DeviceState& s) { s.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE; }},
    {"depth greater, no depth writes",
     [](soft::DeviceState& s) {
       // The reverse of the usual test: pixels pass where the canvas already holds something
       // nearer, and with writes off the depth buffer must come out unchanged.
       s.renderStates[D3DRS_ZFUNC] = D3DCMP_GREATER;
       s.renderStates[D3DRS_ZWRITEENABLE] = FALSE;
     }},
    {"depth equal", [](soft::DeviceState& s) { s.renderStates[D3DRS_ZFUNC] = D3DCMP_EQUAL; }},
    {"depth not-equal",
     [](soft::DeviceState& s) { s.renderStates[D3DRS_ZFUNC] = D3DCMP_NOTEQUAL; }},
    {"depth never", [](soft::DeviceState& s) { s.renderStates[D3DRS_ZFUNC] = D3DCMP_NEVER; },
     false},
    {"depth greater-equal, flat, specular",
     [](soft::DeviceState& s) {
       s.renderStates[D3DRS_ZFUNC] = D3DCMP_GREATEREQUAL;
       s.renderStates[D3DRS_SHADEMODE] = D3DSHADE_FLAT;
       s.renderStates[D3DRS_SPECULARENABLE] = TRUE;
     }},
    {"source-alpha blend",
     [](soft::DeviceState& s) {
       s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
       s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
       s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
     }},
    {"additive blend, red and blue only",
     [](soft::DeviceState& s) {
       s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
       s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
       s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ONE;
       // Green and alpha are masked out, so a blend loop that stores the whole pixel would show up
       // as a difference.
       s.renderStates[D3DRS_COLORWRITEENABLE] = D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_BLUE;
     }},
    {"alpha test before the depth test",
     [](soft::DeviceState& s) {
       // A pixel that fails the alpha test must not write its depth either. The reference 0x70
       // falls between the corner alphas of some triangles, such as 0x40 and 0xFF, so both
       // outcomes occur within one triangle.
       s.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
       s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
       s.renderStates[D3DRS_ALPHAREF] = 0x70;
     }},
    {"magnified mip-mapped texture, linear",
     [](soft::DeviceState& s) { Textured(s, SmallMipped(), D3DTEXF_LINEAR); }},
    {"minified mip-mapped texture, linear",
     [](soft::DeviceState& s) { Textured(s, LargeMipped(), D3DTEXF_LINEAR); }},
    {"mip-mapped texture, point, negative bias, wrap and mirror",
     [](soft::DeviceState& s) {
       Textured(s, LargeMipped(), D3DTEXF_POINT);
       // The sampler state is a DWORD that carries the bits of a float. A bias of -1.5 moves the
       // choice towards the larger levels.
       s.samplerStates[0][D3DSAMP_MIPMAPLODBIAS] = FloatBits(-1.5f);
       s.samplerStates[0][D3DSAMP_ADDRESSV] = D3DTADDRESS_MIRROR;
     }},
    {"mip-mapped texture, positive bias",
     [](soft::DeviceState& s) {
       Textured(s, SmallMipped(), D3DTEXF_LINEAR);
       // Adding 2 to the level of detail pushes a mildly magnified pixel onto the smaller levels:
       // -1 becomes 1. Magnification therefore has to be judged after the bias, not before.
       s.samplerStates[0][D3DSAMP_MIPMAPLODBIAS] = FloatBits(2.0f);
     }},
    {"single-level opaque texture, linear, clamp and border, specular",
     [](soft::DeviceState& s) {
       Textured(s, SingleLevel(), D3DTEXF_LINEAR);
       s.samplerStates[0][D3DSAMP_ADDRESSU] = D3DTADDRESS_CLAMP;
       // Coordinates in the triangles run from -1 to 9, so the two address modes are used well
       // outside the texture: u sticks to the edge texels while v switches to the border colour.
       s.samplerStates[0][D3DSAMP_ADDRESSV] = D3DTADDRESS_BORDER;
       s.samplerStates[0][D3DSAMP_BORDERCOLOR] = 0x80FF0000;
       s.renderStates[D3DRS_SPECULARENABLE] = TRUE;
     }},
    {"single-level opaque texture, border, source-alpha blend",
     [](soft::DeviceState& s) {
       Textured(s, SingleLevel(), D3DTEXF_LINEAR);
       s.samplerStates[0][D3DSAMP_ADDRESSU] = D3DTADDRESS_BORDER;
       s.samplerStates[0][D3DSAMP_BORDERCOLOR] = 0x80FF0000;
       s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
       s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
       s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
     }},
    {"flat, single-level opaque texture, specular",
     [](soft::DeviceState& s) {
       Textured(s, SingleLevel(), D3DTEXF_LINEAR);
       s.renderStates[D3DRS_SHADEMODE] = D3DSHADE_FLAT;
       s.renderStates[D3DRS_SPECULARENABLE] = TRUE;
     }},
    {"texture, source-alpha blend, no depth writes",
     [](soft::DeviceState& s) {
       Textured(s, LargeMipped(), D3DTEXF_LINEAR);
       s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
       s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
       s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
       // Blended pixels are still depth-tested here but leave no depth behind, so the test and the
       // write have to be handled separately.
       s.renderStates[D3DRS_ZWRITEENABLE] = FALSE;
     }},
    {"texture, alpha test",
     [](soft::DeviceState& s) {
       Textured(s, SmallMipped(), D3DTEXF_LINEAR);
       s.renderStates[D3DRS_ALPHATESTENABLE] = TRUE;
       s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_LESS;
       s.renderStates[D3DRS_ALPHAREF] = 0x90;
     }},
    {"texture added to the colour (general cascade)",
     [](soft::DeviceState& s) {
       Textured(s, SmallMipped(), D3DTEXF_LINEAR);
       s.stageStates[0][D3DTSS_COLOROP] = D3DTOP_ADD;
     }},
};

// A canvas whose colours and depths differ from pixel to pixel, so that every comparison
// function both passes and fails somewhere and blending reads varied destinations.
Canvas Patterned() {
  Canvas c(kWidth, kHeight);
  uint32_t seed = 12345;
  for (size_t i = 0; i < c.colour.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    c.colour[i] = 0xFF000000u | (seed >> 8);
    // Every seventh pixel gets the depth of z 0.5, so equal and not-equal both have matches. The
    // width of 72 is not a multiple of 7, which shifts these pixels from row to row instead of
    // lining them up in columns. The other depths are the upper 16 bits of the seed.
    c.depth[i] = uint16_t(i % 7 == 0 ? kHalfDepth : (seed >> 16));
  }
  return c;
}

template <typename T>
int Differences(const std::vector<T>& a, const std::vector<T>& b) {
  int n = 0;
  // Each mismatch adds 1. The length of a sets the loop, so b must be at least as long; the
  // canvases compared here have equal dimensions.
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// Draws the triangles with the given fill mode through ctx, as DrawPrimitive would.
void DrawAll(const pl::DrawContext& ctx, bool asLines, const std::vector<Vertex>& v = Triangles()) {
  const soft::VertexInput input{reinterpret_cast<const uint8_t*>(v.data()), UINT(sizeof(Vertex)),
                                kFvf, UINT(v.size())};
  pl::ClipVertex c[3];
  // Writing the bound as first + 2 avoids subtracting from an unsigned size, so an empty list
  // draws nothing, and one or two leftover vertices are ignored.
  for (size_t first = 0; first + 2 < v.size(); first += 3) {
    // A failed assertion returns from DrawAll only, not from the calling test, which goes on to
    // its comparisons with whatever has been drawn.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(pl::ProcessVertex(ctx.vertex, input, first + k, c[k]));
    if (asLines) {
      // The three edges are 0–1, 1–2 and 2–0; the remainder brings the last one back to the first
      // corner.
      for (int k = 0; k < 3; ++k) pl::DrawLine(ctx, c[k], c[(k + 1) % 3]);
    } else {
      pl::DrawTriangle(ctx, c[0], c[1], c[2], false);
    }
  }
}

// The parameter selects the primitive: false draws filled triangles, true draws their edges as
// lines. The whole table of states runs for both.
class PipelinePaths : public ::testing::TestWithParam<bool> {};

TEST_P(PipelinePaths, GiveThePixelsAndDepthsOfTheGeneralPath) {
  const bool asLines = GetParam();
  for (const Combination& row : kCombinations) {
    soft::DeviceState state = pipeline_test::PlainState(kWidth, kHeight);
    row.apply(state);
    // Both canvases start out identical, so a later difference can come only from the drawing.
    Canvas fast = Patterned(), general = Patterned();
    const soft::RenderTarget fastTarget = fast.Target(), generalTarget = general.Target();
    const pl::DrawContext fastCtx = pl::MakeDrawContext(state, fastTarget, kFvf);
    pl::DrawContext generalCtx = pl::MakeDrawContext(state, generalTarget, kFvf);
    // Only the path is replaced; the rest of the context still comes from the same state, which
    // pins a difference on the choice of loop.
    generalCtx.path = pl::GeneralPixelPath();
    DrawAll(fastCtx, asLines);
    DrawAll(generalCtx, asLines);
    EXPECT_EQ(Differences(fast.colour, general.colour), 0) << row.name;
    EXPECT_EQ(Differences(fast.depth, general.depth), 0) << row.name;
    const int drawn = Differences(fast.colour, Patterned().colour);
    // Guards against two paths agreeing because neither drew anything. The comparison works both
    // ways, so the row that expects no drawing fails if a single pixel changes.
    EXPECT_EQ(drawn > 0, row.draws) << row.name << ": " << drawn << " pixels drawn";
  }
}

// A right triangle with its texture stretched along x only, `texelsPerPixel` of SmallMipped's
// level 0 to a pixel: its level of detail is log2 of that all over.
std::vector<Vertex> Stretched(float texelsPerPixel) {
  constexpr float kLeft = 4, kTop = 4, kSide = 48;
  // Solves for the u that spans the wanted number of texels: for 0.5 it is 0.5 · 48 / 4 = 6, and 6
  // repeats of 4 texels over 48 pixels are 0.5 texels per pixel. The v direction covers just 2
  // texels in 48 pixels, too few to affect the result.
  const float u = texelsPerPixel * kSide / float(SmallMipped().levels[0].width);
  return {{kLeft, kTop, 0.2f, 1, 0xFFFFFFFF, 0, 0, 0},
          {kLeft + kSide, kTop, 0.2f, 1, 0xFFFFFFFF, 0, u, 0},
          {kLeft, kTop + kSide, 0.2f, 1, 0xFFFFFFFF, 0, 0, 0.5f}};
}

// Just under one texel per pixel the triangle is shown magnified throughout and drawn by the
// one-level loop; just over it, the levels' blend begins and only the mip-mapped path serves.
// Either way every pixel is the general path's.
TEST(PipelineMagnification, TheOneLevelLoopServesUpToOneTexelPerPixel) {
  struct Scale {
    float texelsPerPixel;
    bool magnified;
  };
  // 0.97 and 1.03 sit closely on either side of the switch, with levels of detail of about -0.04
  // and +0.04.
  const Scale kScales[] = {{0.5f, true},   {0.8f, true},   {0.97f, true},
                           {1.03f, false}, {1.25f, false}, {2.0f, false}};
  for (const Scale& scale : kScales) {
    SCOPED_TRACE(scale.texelsPerPixel);
    soft::DeviceState state = pipeline_test::PlainState(kWidth, kHeight);
    Textured(state, SmallMipped(), D3DTEXF_LINEAR);
    Canvas fast = Patterned(), general = Patterned();
    const soft::RenderTarget fastTarget = fast.Target(), generalTarget = general.Target();
    const pl::DrawContext fastCtx = pl::MakeDrawContext(state, fastTarget, kFvf);
    pl::DrawContext generalCtx = pl::MakeDrawContext(state, generalTarget, kFvf);
    generalCtx.path = pl::GeneralPixelPath();
    const std::vector<Vertex> triangle = Stretched(scale.texelsPerPixel);
    pl::ScreenVertex corners[3];
    const pl::ScreenVertex* v[3];
    float xs[3], ys[3];
    for (int k = 0; k < 3; ++k) {
      // The corners are filled in by hand from the vertex data. With rhw 1 at all three, texture
      // coordinates divided by w equal the plain ones, so u and v can be copied as they are.
      corners[k].x = xs[k] = triangle[k].x;
      corners[k].y = ys[k] = triangle[k].y;
      corners[k].attr[pl::kTexAttr] = triangle[k].u;
      corners[k].attr[pl::kTexAttr + 1] = triangle[k].v;
      v[k] = &corners[k];
    }
    pl::TrianglePlanes planes;
    ASSERT_TRUE(pl::MakePlanes(v, pl::kMaxAttrs, planes));
    // Checked on its own because the pixel comparison below would also succeed if the one-level
    // loop were never chosen.
    EXPECT_EQ(pl::Stage0MagnifiedThroughout(fastCtx, planes, xs, ys), scale.magnified);
    DrawAll(fastCtx, false, triangle);
    DrawAll(generalCtx, false, triangle);
    EXPECT_EQ(Differences(fast.colour, general.colour), 0);
    EXPECT_GT(Differences(fast.colour, Patterned().colour), 0);
  }
}

// The generator turns the bool into a readable suffix, so a failure names Triangles or Lines
// instead of an index.
INSTANTIATE_TEST_SUITE_P(TrianglesAndLines, PipelinePaths, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Lines" : "Triangles"; });

}  // namespace
