// SPDX-License-Identifier: MIT
// Matching one frame's items with the last one's: a run of small items that all move (as a
// scroller's glyph columns do) grows by one at its end, or loses many at its front at once (a
// glyph's columns all leave together) and gets them back, which shifts what follows it by as
// many places; the unchanged triangle after the run must still be matched, and so not drawn
// again.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "soft/soft_device.h"
#include "support/device_fixture.h"

namespace devicetest {
namespace {

constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr int kTriangleArea = 400 * 200 / 2;
// More than the matching's look-ahead of a few places.
constexpr int kDroppedAtOnce = 15;

struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
};

// A full clear, the run's 4 × 4 clears [first, end) `shift` pixels along, and a triangle that
// never moves.
void DrawFrame(IDirect3DDevice9* device, int first, int end, int shift) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040, 1.0f, 0),
            D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  for (int k = first; k < end; ++k) {
    const LONG x = 10 + 12 * k + shift;
    const D3DRECT square{x, 10, x + 4, 14};
    ASSERT_EQ(device->Clear(1, &square, D3DCLEAR_TARGET, 0xFFFFFF00, 1.0f, 0), D3D_OK);
  }
  const ScreenVertex triangle[3] = {{500.5f, 200.5f, 0.5f, 1.0f, 0xFF00FF00},
                                    {900.5f, 400.5f, 0.5f, 1.0f, 0xFF00FF00},
                                    {500.5f, 400.5f, 0.5f, 1.0f, 0xFF00FF00}};
  ASSERT_EQ(device->SetFVF(kScreenFvf), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex)), D3D_OK);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

using DamageTrackingMatching = DeviceTest;

TEST_F(DamageTrackingMatching, AnItemAfterARunOfChangesIsStillMatched) {
  parameters_ = EngineParameters(window_);
  parameters_.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = CreateDevice(parameters_);
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(soft::DamageTracking(device));
  for (const int run : {6, 30, 45}) {
    const int dropped = std::min(run, kDroppedAtOnce);
    const struct {
      const char* what;
      int first, end;
    } frames[] = {
        {"the run as it was", 0, run},           {"everything in the run moved", 0, run},
        {"one more at its end", 0, run + 1},     {"many gone from its front", dropped, run + 1},
        {"those back at its front", 0, run + 1},
    };
    for (int shift = 0; shift < static_cast<int>(std::size(frames)); ++shift) {
      SCOPED_TRACE(testing::Message() << "a run of " << run << ": " << frames[shift].what);
      DrawFrame(device, frames[shift].first, frames[shift].end, shift);
      if (shift == 0) continue;
      // The squares are damage, the triangle is not.
      EXPECT_GT(soft::RedrawnArea(device), 0);
      EXPECT_LT(soft::RedrawnArea(device), kTriangleArea / 4);
    }
  }
}

}  // namespace
}  // namespace devicetest
