// SPDX-License-Identifier: MIT
// Transform, clipping and viewport mapping, and what garbage input does (nothing harmful).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/pipeline_canvas.h"

namespace {

using namespace pipeline_test;

constexpr uint32_t kBlack = 0xFF000000;

// D3DXMatrixPerspectiveFovLH's layout: z' = z·f/(f−n) − n·f/(f−n), w' = z.
D3DMATRIX Perspective(float fovY, float aspect, float zn, float zf) {
  D3DMATRIX m{};
  const float yScale = 1.0f / std::tan(fovY / 2);
  m._11 = yScale / aspect;
  m._22 = yScale;
  m._33 = zf / (zf - zn);
  m._34 = 1;
  m._43 = -zn * zf / (zf - zn);
  return m;
}

MeshVertex At(float x, float y, float z, uint32_t colour = 0xFFFFFFFF) {
  return {x, y, z, 0, 0, -1, colour, 0, 0};
}

soft::DeviceState CameraState(int w, int h) {
  soft::DeviceState s = PlainState(w, h);
  s.projection = Perspective(3.14159265f / 2, float(w) / h, 1, 10);
  return s;
}

TEST(PipelineClipping, ViewportMapsClipSpaceOntoItsRectangle) {
  soft::DeviceState s = PlainState(20, 20);
  s.viewport = {4, 6, 10, 8, 0.25f, 0.75f};
  // Identity transforms: clip space = model space. A triangle over the whole viewport.
  std::vector<MeshVertex> v = {At(-1, 1, 0.5f), At(3, 1, 0.5f), At(-1, -3, 0.5f)};
  Canvas c(20, 20);
  DrawList(s, c, v, kMeshFvf);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 4 && x < 14 && y >= 6 && y < 14;
      EXPECT_EQ(c.At(x, y) != kBlack, inside) << x << "," << y;
    }
  // z 0.5 → MinZ + 0.5 · (MaxZ − MinZ) = 0.5
  EXPECT_EQ(c.DepthAt(5, 7), 32768);
  // x = 0 lands at X + Width / 2, y = 0 at Y + Height / 2: a triangle over the upper-left quarter.
  Canvas q(20, 20);
  std::vector<MeshVertex> quarter = {At(-1, 1, 0.0f), At(0, 1, 0.0f), At(-1, 0, 0.0f)};
  DrawList(s, q, quarter, kMeshFvf);
  EXPECT_NE(q.At(4, 6), kBlack);
  EXPECT_EQ(q.At(9, 6), kBlack);      // x = 9 is the centre column: on the right edge, excluded
  EXPECT_EQ(q.At(4, 10), kBlack);     // y = 10 is the centre row
  EXPECT_EQ(q.DepthAt(4, 6), 16384);  // z 0 → MinZ 0.25
}

TEST(PipelineClipping, TriangleAcrossTheScreenEdgesFillsEveryPixelOnce) {
  soft::DeviceState s = CameraState(16, 12);
  s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE;
  s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ONE;
  // A huge triangle at z = 5, far beyond the screen on every side.
  std::vector<MeshVertex> v = {At(-400, -300, 5, 0xFF010101), At(0, 500, 5, 0xFF010101),
                               At(400, -300, 5, 0xFF010101)};
  Canvas c(16, 12);
  DrawList(s, c, v, kMeshFvf);
  for (uint32_t p : c.colour) EXPECT_EQ(p, 0xFF010101u);
}

TEST(PipelineClipping, TriangleCrossingTheNearPlaneDrawsOnlyItsFrontPart) {
  soft::DeviceState s = CameraState(16, 16);
  // From z = 0.2 (in front of the eye but before the near plane at 1) to z = 4, on the floor.
  std::vector<MeshVertex> v = {At(-1, -1, 0.2f), At(1, -1, 0.2f), At(0, -1, 4)};
  Canvas c(16, 16);
  DrawList(s, c, v, kMeshFvf);
  int drawn = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if (c.At(x, y) == kBlack) continue;
      ++drawn;
      EXPECT_GE(y, 8);  // below the horizon
      // Depth of the visible part is between the near plane (0) and z = 4.
      EXPECT_LE(c.DepthAt(x, y), uint16_t(65535 * (4 - 1) * 10 / (9.0 * 4) + 1));
    }
  EXPECT_GT(drawn, 10);
  // Behind the eye entirely: nothing.
  Canvas back(16, 16);
  DrawList(s, back, std::vector<MeshVertex>{At(-1, -1, -3), At(1, -1, -3), At(0, 1, -2)}, kMeshFvf);
  EXPECT_EQ(back.CountNot(kBlack), 0);
}

TEST(PipelineClipping, FarPlaneClipsOnlyWhileClippingIsOn) {
  soft::DeviceState s = CameraState(8, 8);
  std::vector<MeshVertex> v = {At(-100, -100, 20), At(0, 100, 20), At(100, -100, 20)};
  Canvas clipped(8, 8);
  DrawList(s, clipped, v, kMeshFvf);
  EXPECT_EQ(clipped.CountNot(kBlack), 0);
  s.renderStates[D3DRS_CLIPPING] = FALSE;
  s.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE;
  Canvas unclipped(8, 8);
  DrawList(s, unclipped, v, kMeshFvf);
  EXPECT_EQ(unclipped.CountNot(kBlack), 64);
}

TEST(PipelineClipping, PerspectiveCorrectColours) {
  // A floor strip from z = 1 to z = 9: its colour goes from black (near) to red (far). Half way
  // down the strip on the screen lies much nearer than half way in z, so perspective-correct
  // interpolation gives far less than half red there.
  soft::DeviceState s = CameraState(32, 32);
  std::vector<MeshVertex> v = {At(-1, -1, 1, 0xFF000000), At(1, -1, 1, 0xFF000000),
                               At(1, -1, 9, 0xFFFF0000),  At(-1, -1, 1, 0xFF000000),
                               At(1, -1, 9, 0xFFFF0000),  At(-1, -1, 9, 0xFFFF0000)};
  Canvas c(32, 32);
  DrawList(s, c, v, kMeshFvf);
  // Screen y of the floor at depth z: 16 + 16 / z. Row at z = 3: y = 21.33; t = (3 − 1) / 8.
  const uint32_t red = (c.At(16, 21) >> 16) & 0xFF;
  const double zAtRow = 16.0 / (21 - 16);  // the row's centre: z = 3.2
  EXPECT_NEAR(red, 255 * (zAtRow - 1) / 8, 2.0);
}

TEST(PipelineClipping, GarbageVerticesDrawNothingAndCrashNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float bad[] = {nan, inf, -inf, 1e30f, -1e30f, 3e38f};
  for (bool pretransformed : {false, true})
    for (float b : bad)
      for (int which = 0; which < 4; ++which) {
        soft::DeviceState s = pretransformed ? PlainState(8, 8) : CameraState(8, 8);
        s.renderStates[D3DRS_CLIPPING] = which % 2;
        s.renderStates[D3DRS_FILLMODE] = which < 2 ? D3DFILL_SOLID : D3DFILL_WIREFRAME;
        Canvas c(8, 8);
        if (pretransformed) {
          auto v = Tri(1, 1, 6, 1, 1, 6, 0xFFFFFFFF);
          v[which % 3].x = b;
          v[(which + 1) % 3].rhw = which == 3 ? b : 1;
          DrawList(s, c, v, kScreenFvf);
        } else {
          std::vector<MeshVertex> v = {At(-1, -1, 3), At(1, -1, 3), At(0, 1, 3)};
          v[which % 3].x = b;
          v[(which + 2) % 3].z = which == 3 ? b : 3;
          DrawList(s, c, v, kMeshFvf);
          if (std::isnan(b)) {
            EXPECT_EQ(c.CountNot(kBlack), 0);
          }
          // Lines and points between the good vertices may show; the bad ones must not harm.
          DrawList(s, c, v, kMeshFvf, D3DPT_LINESTRIP);
          DrawList(s, c, v, kMeshFvf, D3DPT_POINTLIST);
        }
        if (std::isnan(b) && pretransformed) {
          EXPECT_EQ(c.CountNot(kBlack), 0);
        }
      }
}

TEST(PipelineClipping, GarbageMatricesAndTexCoords) {
  soft::DeviceState s = CameraState(8, 8);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  soft::TextureData t;
  t.levels.push_back({2, 2, {1, 2, 3, 4}});
  s.textures[0] = &t;
  s.samplerStates[0][D3DSAMP_MINFILTER] = D3DTEXF_LINEAR;
  s.samplerStates[0][D3DSAMP_MIPFILTER] = D3DTEXF_LINEAR;
  std::vector<MeshVertex> v = {At(-1, -1, 3), At(1, -1, 3), At(0, 1, 3)};
  v[0].u = nan;
  v[1].v = 1e30f;
  Canvas c(8, 8);
  DrawList(s, c, v, kMeshFvf);
  s.world._11 = nan;
  DrawList(s, c, v, kMeshFvf);
  s.world._11 = 1e30f;
  s.world._22 = 1e30f;
  DrawList(s, c, v, kMeshFvf);
}

TEST(PipelineClipping, OutOfRangeCountsIndicesAndStrides) {
  soft::DeviceState s = PlainState(8, 8);
  auto v = Tri(0, 0, 8, 0, 0, 8, 0xFFFFFFFF);
  Canvas c(8, 8);
  soft::RenderTarget t = c.Target();
  // More primitives than vertices: only what exists is drawn.
  soft::DrawPrimitive(s, t, D3DPT_TRIANGLELIST, Input(v, kScreenFvf), 0, 0xFFFFFFFF);
  soft::DrawPrimitive(s, t, D3DPT_TRIANGLESTRIP, Input(v, kScreenFvf), 2, 1000);
  soft::DrawPrimitive(s, t, D3DPT_TRIANGLELIST, Input(v, kScreenFvf), 0xFFFFFFF0, 3);
  EXPECT_EQ(c.CountNot(kBlack), 36);
  // Indices past the vertices, past their own count, and a stride shorter than the format.
  Canvas d(8, 8);
  soft::RenderTarget td = d.Target();
  const uint32_t indices[] = {0, 1, 70000, 0, 1, 2};
  soft::DrawIndexedPrimitive(s, td, D3DPT_TRIANGLELIST, Input(v, kScreenFvf), 0,
                             soft::IndexInput{indices, true, 3}, 0, 2);
  soft::DrawIndexedPrimitive(s, td, D3DPT_TRIANGLELIST, Input(v, kScreenFvf), -5,
                             soft::IndexInput{indices, true, 6}, 3, 1);
  soft::DrawIndexedPrimitive(s, td, D3DPT_TRIANGLELIST, Input(v, kScreenFvf), 0,
                             soft::IndexInput{indices, true, 6}, 7, 1);
  EXPECT_EQ(d.CountNot(kBlack), 0);
  soft::VertexInput shortStride = Input(v, kScreenFvf);
  shortStride.stride = 4;
  soft::DrawPrimitive(s, td, D3DPT_TRIANGLELIST, shortStride, 0, 1);
  soft::DrawPrimitive(s, td, D3DPT_TRIANGLELIST, Input(v, 0), 0, 1);  // no position
  soft::DrawPrimitive(s, td, D3DPT_FORCE_DWORD, Input(v, kScreenFvf), 0, 1);
  EXPECT_EQ(d.CountNot(kBlack), 0);
  // A viewport outside the target and an empty target.
  s.viewport = {100, 100, 50, 50, 0, 1};
  soft::DrawPrimitive(s, td, D3DPT_TRIANGLELIST, Input(v, kScreenFvf), 0, 1);
  EXPECT_EQ(d.CountNot(kBlack), 0);
  soft::RenderTarget empty{};
  soft::DrawPrimitive(PlainState(8, 8), empty, D3DPT_TRIANGLELIST, Input(v, kScreenFvf), 0, 1);
}

}  // namespace
