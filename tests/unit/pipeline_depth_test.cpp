// SPDX-License-Identifier: MIT
// The depth test against the 16-bit buffer, and depth writes.
#include <gtest/gtest.h>

#include "support/pipeline_canvas.h"

namespace {

using namespace pipeline_test;

// Draws flat-coloured rectangles and one sloped triangle into small canvases, then reads back a
// colour and a depth value to tell which draw won and what was stored. A fresh canvas holds depth
// 65535, the farthest value, unless the constructor is given another. Where two draws follow each
// other on one canvas, their order matters, because the first leaves the depth the second is
// tested against.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

TEST(PipelineDepth, NearerHidesFartherInEitherOrder) {
  for (bool nearFirst : {true, false}) {
    Canvas c(8, 8);
    const auto nearRect = Rect(0, 0, 8, 8, kRed, 0.25f);
    const auto farRect = Rect(0, 0, 8, 8, kBlue, 0.75f);
    DrawList(PlainState(8, 8), c, nearFirst ? nearRect : farRect, kScreenFvf);
    DrawList(PlainState(8, 8), c, nearFirst ? farRect : nearRect, kScreenFvf);
    EXPECT_EQ(c.At(3, 3), kRed) << nearFirst;
    EXPECT_EQ(c.DepthAt(3, 3), 16384) << nearFirst;  // round(0.25 · 65535)
  }
}

TEST(PipelineDepth, DepthIsStoredAsD16Rounds) {
  // Stored depth is z · 65535 rounded to nearest. 0.5 gives 32767.5 and so 32768, and 0.88978
  // gives about 58311.7 and so 58312, where truncation would give 58311.
  const struct {
    float z;
    uint16_t stored;
  } cases[] = {{0.0f, 0}, {0.5f, 32768}, {1.0f, 65535}, {0.88978f, 58312}, {1.0f / 65535, 1}};
  for (const auto& k : cases) {
    Canvas c(4, 4);
    DrawList(PlainState(4, 4), c, Rect(0, 0, 4, 4, kRed, k.z), kScreenFvf);
    EXPECT_EQ(c.DepthAt(1, 1), k.stored) << k.z;
  }
}

TEST(PipelineDepth, EqualDepthPassesLessEqualButNotLess) {
  for (DWORD func : {DWORD(D3DCMP_LESSEQUAL), DWORD(D3DCMP_LESS)}) {
    soft::DeviceState s = PlainState(4, 4);
    s.renderStates[D3DRS_ZFUNC] = func;
    Canvas c(4, 4);
    DrawList(s, c, Rect(0, 0, 4, 4, kRed, 0.5f), kScreenFvf);
    DrawList(s, c, Rect(0, 0, 4, 4, kBlue, 0.5f), kScreenFvf);
    // Both draws store 32768, so the second one arrives exactly equal: LESSEQUAL lets blue replace
    // red, LESS keeps red.
    EXPECT_EQ(c.At(2, 2), func == D3DCMP_LESSEQUAL ? kBlue : kRed);
  }
}

TEST(PipelineDepth, EveryComparisonFunction) {
  // Stored depth 0.5; the pixel arrives nearer, equal or farther.
  const struct {
    DWORD func;
    bool nearer, equal, farther;
  } cases[] = {
      {D3DCMP_NEVER, false, false, false},      {D3DCMP_LESS, true, false, false},
      {D3DCMP_EQUAL, false, true, false},       {D3DCMP_LESSEQUAL, true, true, false},
      {D3DCMP_GREATER, false, false, true},     {D3DCMP_NOTEQUAL, true, false, true},
      {D3DCMP_GREATEREQUAL, false, true, true}, {D3DCMP_ALWAYS, true, true, true},
  };
  for (const auto& k : cases) {
    const float zs[] = {0.25f, 0.5f, 0.75f};
    const bool want[] = {k.nearer, k.equal, k.farther};
    for (int i = 0; i < 3; ++i) {
      soft::DeviceState s = PlainState(4, 4);
      s.renderStates[D3DRS_ZFUNC] = k.func;
      // State and canvas are rebuilt for each depth, since a pixel that passes replaces the stored
      // 32768 and would spoil the next comparison.
      Canvas c(4, 4, kRed, 32768);
      DrawList(s, c, Rect(0, 0, 4, 4, kBlue, zs[i]), kScreenFvf);
      EXPECT_EQ(c.At(1, 1), want[i] ? kBlue : kRed) << k.func << " z " << zs[i];
      // A passing pixel must also store its own depth, 16384 for 0.25 and 49151 for 0.75; a
      // rejected one leaves 32768.
      EXPECT_EQ(c.DepthAt(1, 1), want[i] ? uint16_t(zs[i] * 65535 + 0.5f) : 32768);
    }
  }
}

TEST(PipelineDepth, DepthWriteOffTestsButKeepsTheBuffer) {
  soft::DeviceState s = PlainState(4, 4);
  s.renderStates[D3DRS_ZWRITEENABLE] = FALSE;
  Canvas c(4, 4);
  DrawList(s, c, Rect(0, 0, 4, 4, kRed, 0.25f), kScreenFvf);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.DepthAt(1, 1), 65535);
  // Nothing was written, so a farther draw still lands.
  DrawList(s, c, Rect(0, 0, 4, 4, kBlue, 0.75f), kScreenFvf);
  EXPECT_EQ(c.At(1, 1), kBlue);
}

TEST(PipelineDepth, ZEnableFalseNeitherTestsNorWrites) {
  soft::DeviceState s = PlainState(4, 4);
  s.renderStates[D3DRS_ZENABLE] = D3DZB_FALSE;
  // With depth 0 in the buffer, a pixel at 0.75 would fail a less-equal test, so red on the canvas
  // proves that no test ran, and the unchanged 0 that nothing was written.
  Canvas c(4, 4, 0xFF000000, 0);
  DrawList(s, c, Rect(0, 0, 4, 4, kRed, 0.75f), kScreenFvf);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.DepthAt(1, 1), 0);
}

TEST(PipelineDepth, NoDepthBufferDrawsWithoutDepth) {
  Canvas c(4, 4);
  soft::RenderTarget t = c.Target();
  // Only the target loses its depth pointer; the canvas keeps its buffer, which lets the last
  // check show that it stayed untouched.
  t.depth = nullptr;
  t.depthPitch = 0;
  const auto v = Rect(0, 0, 4, 4, kRed, 0.75f);
  soft::DrawPrimitive(PlainState(4, 4), t, D3DPT_TRIANGLELIST, Input(v, kScreenFvf), 0, 2);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.DepthAt(1, 1), 65535);
}

TEST(PipelineDepth, DepthInterpolatesAcrossATriangle) {
  // Depth runs from 0 at x = 0 to 1 at x = 8 and does not depend on y, so z = x / 8 with pixels
  // sampled at whole coordinates: x = 4 gives 0.5 and x = 2 gives 0.25, whatever the row.
  std::vector<ScreenVertex> v = {
      {0, 0, 0.0f, 1, kRed, 0, 0}, {8, 0, 1.0f, 1, kRed, 0, 0}, {0, 8, 0.0f, 1, kRed, 0, 0}};
  Canvas c(8, 8);
  DrawList(PlainState(8, 8), c, v, kScreenFvf);
  EXPECT_EQ(c.DepthAt(0, 0), 0);
  EXPECT_EQ(c.DepthAt(4, 0), 32768);
  EXPECT_EQ(c.DepthAt(2, 3), 16384);
}

}  // namespace
