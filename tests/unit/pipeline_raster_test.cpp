// SPDX-License-Identifier: MIT
// Which pixels triangles and wireframe edges cover.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "support/pipeline_canvas.h"

namespace {

using namespace pipeline_test;

// Tests that build a Canvas without a colour compare its undrawn pixels against this value, so it
// has to equal the fill such a canvas starts with.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Collects the coordinates of pixels that differ from the background. A pixel drawn in the
// background's own colour counts as uncovered, so shapes need a contrasting colour, and a set
// can't tell one draw from two; CountingState serves for that.
std::set<std::pair<int, int>> Covered(const Canvas& c, uint32_t background = kBlack) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      if (c.At(x, y) != background) out.insert({x, y});
  return out;
}

// Additive blending of a colour of 1 makes each pixel count how often it was drawn.
soft::DeviceState CountingState(int w, int h) {
  soft::DeviceState s = PlainState(w, h);
  // Source and destination are both taken whole and summed, so a vertex colour of 0xFF010101 on
  // black reads 0xFF010101 after one draw, 0xFF020202 after two and 0xFF040404 after four. Alpha
  // is already full and saturates at 0xFF.
  s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
  s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ONE;
  // With the depth test on, the depth left by the first draw could reject a later one at the same
  // pixel, and the count would depend on the compare function.
  s.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE;
  return s;
}

TEST(PipelineRaster, PixelCentresAreOnIntegerCoordinatesWithTopLeftFill) {
  Canvas c(8, 8);
  // The rows from y = 0 down hold 4, 3, 2 and 1 centres, ten pixels in all.
  DrawList(PlainState(8, 8), c, Tri(0, 0, 4, 0, 0, 4, kWhite), kScreenFvf);
  std::set<std::pair<int, int>> expected;
  // Centres on the top and left edges are in, centres on the hypotenuse (x + y = 4) are out.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x + y < 4; ++x) expected.insert({x, y});
  EXPECT_EQ(Covered(c), expected);
}

TEST(PipelineRaster, HalfPixelRectangleCoversTheCentresInside) {
  Canvas c(6, 6);
  // The edges lie midway between centres, so no centre falls on an edge and the fill rule has no
  // tie to decide: columns 1 to 3 and rows 1 to 2 give six pixels.
  DrawList(PlainState(6, 6), c, Rect(0.5f, 0.5f, 3.5f, 2.5f, kWhite), kScreenFvf);
  std::set<std::pair<int, int>> expected;
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 3; ++x) expected.insert({x, y});
  EXPECT_EQ(Covered(c), expected);
}

TEST(PipelineRaster, BothWindingsCoverTheSamePixels) {
  Canvas cw(8, 8), ccw(8, 8);
  DrawList(PlainState(8, 8), cw, Tri(1.2f, 0.7f, 6.9f, 2.5f, 2.1f, 7.3f, kWhite), kScreenFvf);
  DrawList(PlainState(8, 8), ccw, Tri(1.2f, 0.7f, 2.1f, 7.3f, 6.9f, 2.5f, kWhite), kScreenFvf);
  // Two empty sets would also compare equal, so this makes sure that something was drawn. It also
  // relies on PlainState culling neither winding.
  EXPECT_FALSE(Covered(cw).empty());
  EXPECT_EQ(Covered(cw), Covered(ccw));
}

TEST(PipelineRaster, SharedEdgesAreDrawnExactlyOnce) {
  // A fan of triangles with fractional vertices around one centre, covering a polygon.
  const float cx = 8.3f, cy = 7.6f;
  const float ring[][2] = {{1.1f, 1.4f},   {8.5f, 0.2f},  {15.2f, 2.7f}, {14.6f, 9.5f},
                           {12.0f, 15.1f}, {4.4f, 14.2f}, {0.3f, 8.0f}};
  std::vector<ScreenVertex> v;
  const int n = sizeof ring / sizeof ring[0];
  for (int i = 0; i < n; ++i) {
    const auto& a = ring[i];
    // The modulo closes the fan: the last triangle joins ring[6] back to ring[0], so every spoke
    // from the centre is shared by two triangles.
    const auto& b = ring[(i + 1) % n];
    auto t = Tri(cx, cy, a[0], a[1], b[0], b[1], 0xFF010101);
    v.insert(v.end(), t.begin(), t.end());
  }
  Canvas c(16, 16);
  DrawList(CountingState(16, 16), c, v, kScreenFvf);
  int drawn = 0;
  for (uint32_t p : c.colour) {
    // A pixel on a shared spoke that both neighbours claimed would read 0xFF020202 and fail here.
    EXPECT_TRUE(p == kBlack || p == 0xFF010101) << std::hex << p;
    drawn += p == 0xFF010101;
  }
  // The polygon's area is about 173 pixels. The loop above also accepts black, so this bound is
  // what notices a fan that is largely missing.
  EXPECT_GT(drawn, 150);
  // The square split along its diagonal: every pixel once, none outside.
  Canvas square(8, 8);
  // Columns 2 to 5 and rows 1 to 6 are inside. Centres at x = 6 and y = 7 lie on the right and
  // bottom edges, which the top-left rule leaves out.
  DrawList(CountingState(8, 8), square, Rect(2, 1, 6, 7, 0xFF010101), kScreenFvf);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 1 && y < 7;
      EXPECT_EQ(square.At(x, y), inside ? 0xFF010101u : kBlack) << x << "," << y;
    }
}

// One cull mode and whether a triangle of each winding, as seen on the screen with y pointing
// down, should still appear.
struct CullCase {
  DWORD cull;
  bool clockwiseDrawn, counterClockwiseDrawn;
};

TEST(PipelineRaster, CullModesRemoveTheNamedWinding) {
  const CullCase cases[] = {
      {D3DCULL_NONE, true, true}, {D3DCULL_CW, false, true}, {D3DCULL_CCW, true, false}};
  for (const CullCase& k : cases) {
    soft::DeviceState s = PlainState(8, 8);
    s.renderStates[D3DRS_CULLMODE] = k.cull;
    Canvas cw(8, 8), ccw(8, 8);
    // Clockwise on the screen: right along the top, then down-left.
    DrawList(s, cw, Tri(0, 0, 8, 0, 0, 8, kWhite), kScreenFvf);
    // The same three corners with the last two swapped, which reverses the winding and nothing
    // else.
    DrawList(s, ccw, Tri(0, 0, 0, 8, 8, 0, kWhite), kScreenFvf);
    EXPECT_EQ(cw.CountNot(kBlack) > 0, k.clockwiseDrawn) << k.cull;
    EXPECT_EQ(ccw.CountNot(kBlack) > 0, k.counterClockwiseDrawn) << k.cull;
  }
}

// Taken in their listed order, vertices 1, 2, 3 wind the other way from vertices 0, 1, 2, so the
// rasteriser has to flip every second strip triangle before culling. Without that flip the second
// one would be culled and only the 36 pixels with x + y < 8 would remain of the 64.
TEST(PipelineRaster, StripTrianglesKeepOneWindingForCulling) {
  soft::DeviceState s = PlainState(8, 8);
  s.renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
  // A clockwise strip: both triangles are front faces, so the whole quad shows.
  std::vector<ScreenVertex> v = {{0, 0, 0.5f, 1, kWhite, 0, 0},
                                 {8, 0, 0.5f, 1, kWhite, 0, 0},
                                 {0, 8, 0.5f, 1, kWhite, 0, 0},
                                 {8, 8, 0.5f, 1, kWhite, 0, 0}};
  Canvas c(8, 8);
  DrawList(s, c, v, kScreenFvf, D3DPT_TRIANGLESTRIP);
  EXPECT_EQ(c.CountNot(kBlack), 64);
}

TEST(PipelineRaster, WireframeDrawsAllThreeEdgesAndNoInterior) {
  soft::DeviceState s = PlainState(12, 12);
  s.renderStates[D3DRS_FILLMODE] = D3DFILL_WIREFRAME;
  Canvas c(12, 12);
  DrawList(s, c, Tri(1, 1, 9, 1, 1, 9, kWhite), kScreenFvf);
  // Each edge has nine pixels and the three corners are shared, so the set holds 24. Unlike the
  // filled triangle, the edges include their end points, (9, 1) and (1, 9) among them.
  std::set<std::pair<int, int>> expected;
  for (int k = 0; k <= 8; ++k) {
    expected.insert({1 + k, 1});      // top
    expected.insert({1, 1 + k});      // left
    expected.insert({9 - k, 1 + k});  // the diagonal, from (9, 1) to (1, 9)
  }
  EXPECT_EQ(Covered(c), expected);
  EXPECT_EQ(c.At(3, 3), kBlack);
}

TEST(PipelineRaster, WireframeQuadDrawsItsDiagonalOnTheSamePixelsFromBothTriangles) {
  soft::DeviceState s = CountingState(10, 10);
  s.renderStates[D3DRS_FILLMODE] = D3DFILL_WIREFRAME;
  Canvas c(10, 10);
  DrawList(s, c, Rect(1, 1, 8, 8, 0xFF010101), kScreenFvf);
  // The diagonal (1,1)–(8,8) belongs to both triangles: drawn by each, the same pixels.
  // Its end points are the corners where two edges of each triangle meet: four times.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(c.At(1 + k, 1 + k), 0xFF020202u) << k;
  EXPECT_EQ(c.At(1, 1), 0xFF040404u);
  EXPECT_EQ(c.At(8, 8), 0xFF040404u);
  // This corner belongs to one triangle only, whose two outer edges meet here, hence two draws.
  // Away from the corners an outer edge is drawn once, as the next two checks expect.
  EXPECT_EQ(c.At(8, 1), 0xFF020202u);
  EXPECT_EQ(c.At(5, 1), 0xFF010101u);
  EXPECT_EQ(c.At(8, 4), 0xFF010101u);
  EXPECT_EQ(c.At(5, 3), kBlack);  // interior of the upper triangle
  EXPECT_EQ(c.At(3, 5), kBlack);  // interior of the lower triangle
}

TEST(PipelineRaster, LinesHaveNoGapsAndDoNotDependOnDirection) {
  const float lines[][4] = {
      {0.2f, 0.4f, 13.7f, 5.1f}, {2, 13, 4.6f, 0.5f}, {0, 0, 14, 14}, {13.5f, 2.2f, 0.5f, 11.9f}};
  for (const auto& l : lines) {
    Canvas forward(16, 16), backward(16, 16);
    std::vector<ScreenVertex> a = {{l[0], l[1], 0.5f, 1, kWhite, 0, 0},
                                   {l[2], l[3], 0.5f, 1, kWhite, 0, 0}};
    std::vector<ScreenVertex> b = {a[1], a[0]};
    DrawList(PlainState(16, 16), forward, a, kScreenFvf, D3DPT_LINELIST);
    DrawList(PlainState(16, 16), backward, b, kScreenFvf, D3DPT_LINELIST);
    const auto pixels = Covered(forward);
    EXPECT_EQ(pixels, Covered(backward));
    // One pixel per step of the longer axis, end points included, 8-connected.
    const int steps =
        std::max(std::abs(int(std::floor(l[2] + 0.5f)) - int(std::floor(l[0] + 0.5f))),
                 std::abs(int(std::floor(l[3] + 0.5f)) - int(std::floor(l[1] + 0.5f))));
    // End points round to the nearest centre by floor(x + 0.5). The first line runs from (0, 0) to
    // (14, 5), so it has 14 steps and 15 pixels; the second goes from y = 13 to y = 1, so 13
    // pixels.
    EXPECT_EQ(int(pixels.size()), steps + 1);
    for (const auto& p : pixels) {
      // A line of a single pixel has no neighbour to find, so it passes from the start.
      bool neighbour = pixels.size() == 1;
      for (const auto& q : pixels)
        if (q != p && std::abs(q.first - p.first) <= 1 && std::abs(q.second - p.second) <= 1)
          neighbour = true;
      EXPECT_TRUE(neighbour);
    }
  }
}

TEST(PipelineRaster, LastPixelOffLeavesOutTheEndPoint) {
  soft::DeviceState s = PlainState(8, 8);
  s.renderStates[D3DRS_LASTPIXEL] = FALSE;
  Canvas c(8, 8);
  std::vector<ScreenVertex> v = {{1, 2, 0.5f, 1, kWhite, 0, 0}, {6, 2, 0.5f, 1, kWhite, 0, 0}};
  // The second vertex is the end point: x = 1 to 5 are drawn and x = 6 stays black.
  DrawList(s, c, v, kScreenFvf, D3DPT_LINELIST);
  EXPECT_EQ(c.At(1, 2), kWhite);
  EXPECT_EQ(c.At(5, 2), kWhite);
  EXPECT_EQ(c.At(6, 2), kBlack);
}

TEST(PipelineRaster, FlatShadingUsesTheFirstVertexColour) {
  soft::DeviceState s = PlainState(8, 8);
  s.renderStates[D3DRS_SHADEMODE] = D3DSHADE_FLAT;
  std::vector<ScreenVertex> v = {{0, 0, 0.5f, 1, 0xFF102030, 0, 0},
                                 {8, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                 {0, 8, 0.5f, 1, 0xFF000000, 0, 0}};
  // The grey background differs from all three vertex colours, so an undrawn pixel can't pass for
  // a shaded one. The same holds for the Gouraud test below, where black is an expected result.
  Canvas c(8, 8, 0xFF777777);
  DrawList(s, c, v, kScreenFvf);
  EXPECT_EQ(c.At(0, 0), 0xFF102030u);
  EXPECT_EQ(c.At(5, 1), 0xFF102030u);
  EXPECT_EQ(c.At(1, 5), 0xFF102030u);
}

TEST(PipelineRaster, GouraudInterpolatesColours) {
  std::vector<ScreenVertex> v = {{0, 0, 0.5f, 1, 0xFF000000, 0, 0},
                                 {10, 0, 0.5f, 1, 0xFFFF0000, 0, 0},
                                 {0, 10, 0.5f, 1, 0xFF000000, 0, 0}};
  Canvas c(10, 10, 0xFF777777);
  DrawList(PlainState(10, 10), c, v, kScreenFvf);
  // Red grows by 25.5 a pixel along x.
  EXPECT_EQ(c.At(0, 0), 0xFF000000u);
  // 2 × 25.5 = 51 = 0x33. At (4, 3) it is 4 × 25.5 = 102 = 0x66; the row doesn't matter, because
  // both vertices on the left are black.
  EXPECT_EQ(c.At(2, 0), 0xFF330000u);
  EXPECT_EQ(c.At(4, 3), 0xFF660000u);
}

TEST(PipelineRaster, IndexedDrawUsesBaseVertexAndStartIndex) {
  std::vector<ScreenVertex> v = {{0, 0, 0.5f, 1, kWhite, 0, 0},
                                 {99, 99, 0.5f, 1, kWhite, 0, 0},
                                 {0, 0, 0.5f, 1, kWhite, 0, 0},
                                 {4, 0, 0.5f, 1, kWhite, 0, 0},
                                 {0, 4, 0.5f, 1, kWhite, 0, 0}};
  // Start index 2 skips the two 7s and base vertex 2 turns 0, 1, 2 into vertices 2, 3, 4, the
  // triangle that covers ten pixels. Without the base, vertices 0, 1, 2 have no area; without the
  // start, 7 + 2 would point past the five vertices.
  const uint16_t indices[] = {7, 7, 0, 1, 2};
  Canvas c(8, 8);
  soft::RenderTarget t = c.Target();
  soft::DrawIndexedPrimitive(PlainState(8, 8), t, D3DPT_TRIANGLELIST, Input(v, kScreenFvf), 2,
                             soft::IndexInput{indices, false, 5}, 2, 1);
  EXPECT_EQ(c.CountNot(kBlack), 10);
  EXPECT_EQ(c.At(0, 0), kWhite);
}

}  // namespace

namespace {

// A turning textured cube in the engine's vertex format, drawn as wireframe.
std::vector<MeshVertex> WireCube() {
  // The bits of a corner's number choose its side: 1 is +x, 2 is +y and 4 is +z.
  const float corner[8][3] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {-.5f, .5f, -.5f},
                              {.5f, .5f, -.5f},   {-.5f, -.5f, .5f}, {.5f, -.5f, .5f},
                              {-.5f, .5f, .5f},   {.5f, .5f, .5f}};
  // Each face lists its corners in order round the edge, so the triangles 0, 1, 2 and 0, 2, 3
  // below split it along one diagonal. Opposite faces run the same way round, so the cube has no
  // consistent outward winding and is unsuited to culling.
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  // Coordinates below 0 and above 1 make the edges sample outside the texture as well.
  const float uv[4][2] = {{0, 0}, {1.3f, 0}, {1.3f, 1.7f}, {-0.2f, 1.7f}};
  std::vector<MeshVertex> v;
  uint32_t colour = 0x80FF4020;
  for (const auto& f : faces)
    for (int k : {0, 1, 2, 0, 2, 3}) {
      const float* p = corner[f[k]];
      // Every vertex gets its own colour and alpha, so interpolation varies along each edge. The
      // unsigned arithmetic wraps, and each call yields the same sequence.
      colour = colour * 1664525u + 1013904223u;
      v.push_back({p[0], p[1], p[2], p[0], p[1], p[2], colour, uv[k][0], uv[k][1]});
    }
  return v;
}

soft::DeviceState CubeState(int w, int h, float angle) {
  soft::DeviceState s = PlainState(w, h);
  s.renderStates[D3DRS_FILLMODE] = D3DFILL_WIREFRAME;
  for (auto st : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER}) s.samplerStates[0][st] = D3DTEXF_LINEAR;
  // π / 8 is half of a 45 degree vertical field of view, so yScale is about 2.414. The x scale is
  // that times h / w, which keeps the cube's proportions on a canvas that isn't square.
  const float yScale = 1 / std::tan(3.14159265f / 8), zn = 1, zf = 100;
  s.projection = {};
  s.projection._11 = yScale * h / w;
  s.projection._22 = yScale;
  // With _34 copying z into w, depth after the division is 0 at zn and 1 at zf: the z factor is
  // 100 / 99, so z = 1 gives 0 and z = 100 gives (101.01 − 1.01) / 100 = 1.
  s.projection._33 = zf / (zf - zn);
  s.projection._34 = 1;
  s.projection._43 = -zn * zf / (zf - zn);
  s.world = {};
  s.world._11 = std::cos(angle);
  s.world._13 = -std::sin(angle);
  s.world._22 = 1;
  s.world._31 = std::sin(angle);
  s.world._33 = std::cos(angle);
  // Turning about y, the corners stay within 0.71 of the axis, so world z runs from about 1.49 to
  // 2.91 at the widest. That is beyond zn = 1, unless a view transform moves the cube.
  s.world._43 = 2.2f;
  s.world._44 = 1;
  return s;
}

// Lines whose texture cascade is a shortcut skip the general fragment; a second stage that
// passes the current colour on forces the general one and must not change a pixel or a depth.
TEST(PipelineRaster, WireframeShortcutGivesWhatTheGeneralStagesGive) {
  soft::TextureData skin;
  skin.levels.push_back({32, 32, soft::PixelVector<uint32_t>(32 * 32)});
  // The multiplier is odd, so no two texels are equal even after the product wraps, and reading a
  // wrong texel is likely to change the pixel.
  for (int i = 0; i < 32 * 32; ++i) skin.levels[0].texels[i] = uint32_t(i) * 2654435761u;
  const std::vector<MeshVertex> cube = WireCube();
  enum Variant { kTextured, kUntextured, kFlatSpecular, kLit, kBlended };
  for (Variant variant : {kTextured, kUntextured, kFlatSpecular, kLit, kBlended}) {
    for (float angle : {0.3f, 1.1f, 2.5f}) {
      soft::DeviceState fast = CubeState(64, 48, angle);
      fast.textures[0] = variant == kUntextured ? nullptr : &skin;
      if (variant == kFlatSpecular) {
        fast.renderStates[D3DRS_SHADEMODE] = D3DSHADE_FLAT;
        fast.renderStates[D3DRS_SPECULARENABLE] = TRUE;
      }
      if (variant == kLit) {
        fast.renderStates[D3DRS_LIGHTING] = TRUE;
        fast.material.Diffuse = {1, 0.8f, 0.6f, 1};
        // D3DLIGHT9{} zeroes the light, so only the type, diffuse colour and direction set below
        // differ from zero.
        fast.lights.push_back({D3DLIGHT9{}, true});
        fast.lights[0].light.Type = D3DLIGHT_DIRECTIONAL;
        fast.lights[0].light.Diffuse = {1, 1, 1, 1};
        fast.lights[0].light.Direction = {0.57735f, -0.57735f, 0.57735f};
      }
      if (variant == kBlended) {
        fast.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
        fast.renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
        fast.renderStates[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
      }
      // The copy comes after the variant's settings, so the two states differ only in stage 1.
      // Both point to the same skin, which has to outlive the draws.
      soft::DeviceState general = fast;
      general.stageStates[1][D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
      general.stageStates[1][D3DTSS_COLORARG1] = D3DTA_CURRENT;
      general.stageStates[1][D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
      general.stageStates[1][D3DTSS_ALPHAARG1] = D3DTA_CURRENT;
      // Each path gets its own canvas with the same fill, so neither blends with or depth-tests
      // against what the other drew.
      Canvas a(64, 48, 0xFF102030), b(64, 48, 0xFF102030);
      DrawList(fast, a, cube, kMeshFvf);
      DrawList(general, b, cube, kMeshFvf);
      // Two untouched canvases would match as well, so the comparison counts only once enough edge
      // pixels have changed.
      EXPECT_GT(a.CountNot(0xFF102030), 60) << variant;
      // Colours and depths are compared exactly, with no tolerance, so any rounding on the short
      // path has to be the same as on the general one.
      EXPECT_EQ(a.colour, b.colour) << variant << " at " << angle;
      EXPECT_EQ(a.depth, b.depth) << variant << " at " << angle;
    }
  }
}

}  // namespace
