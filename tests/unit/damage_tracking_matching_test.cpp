// Matching one frame's items with the last one's: a run of small items that all move (as a
// scroller's glyph columns do) and grows by one at its front shifts what follows it by a place;
// the unchanged triangle after the run must still be matched, and so not drawn again.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <vector>

#include "soft/soft_device.h"
#include "support/device_fixture.h"

namespace devicetest {
namespace {

constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr int kTriangleArea = 400 * 200 / 2;

struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
};

// A full clear, `run` 4 × 4 clears `shift` pixels along, and a triangle that never moves.
void DrawFrame(IDirect3DDevice9* device, int run, int shift) {
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040, 1.0f, 0),
            D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  for (int k = 0; k < run; ++k) {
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
    SCOPED_TRACE(testing::Message() << "a run of " << run);
    DrawFrame(device, run, 0);
    DrawFrame(device, run, 1);
    // Everything in the run moved: its squares are damage, the triangle is not.
    EXPECT_GT(soft::RedrawnArea(device), 0);
    EXPECT_LT(soft::RedrawnArea(device), kTriangleArea / 4);
    DrawFrame(device, run + 1, 2);
    EXPECT_GT(soft::RedrawnArea(device), 0);
    EXPECT_LT(soft::RedrawnArea(device), kTriangleArea / 4);
  }
}

}  // namespace
}  // namespace devicetest
