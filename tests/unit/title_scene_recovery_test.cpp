// SPDX-License-Identifier: MIT
// A device lost in the middle of the running title scene: after the recovery the standing states
// are back (the cube draws solid and lit), every light points along the normalised (1, 1, 1),
// the camera's matrices and the viewport are on the device again, and the 2D layer goes on
// drawing exactly the frames it would have drawn without the loss.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <cstring>
#include <string>

#include "engine/engine.h"
#include "launcher/title_scene.h"
#include "scene_renderer.h"
#include "soft/soft_device.h"

namespace {

constexpr int kLossFrame = 50;
constexpr int kCompareFrame = 100;
constexpr float kDiagonal = 0.57735026f;
// Where the cube can be at frame 100: the camera is at x = 1, so the cube stands left of the
// centre. Nothing may differ outside.
struct Box {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
constexpr Box kCubeArea = {60, 20, 640, 490};

DWORD RenderState(D3DRENDERSTATETYPE state) {
  DWORD value = 0;
  engine::Engine().device->GetRenderState(state, &value);
  return value;
}

TEST(TitleSceneRecovery, LostMidSceneTheSceneComesBackSolidLitAndTheRestAsBefore) {
  shot::SceneRenderer renderer;
  ASSERT_TRUE(renderer.ok());
  renderer.DrawUntil(kLossFrame);
  IDirect3DDevice9* device = engine::Engine().device;
  EXPECT_EQ(RenderState(D3DRS_FILLMODE), static_cast<DWORD>(D3DFILL_WIREFRAME));

  soft::ForceDeviceLoss(device, 1);
  engine::PresentFrame();  // fails, and recovers
  EXPECT_EQ(engine::Engine().lastPresentResult, D3D_OK) << "the Reset's answer";

  EXPECT_EQ(RenderState(D3DRS_FILLMODE), static_cast<DWORD>(D3DFILL_SOLID));
  EXPECT_EQ(RenderState(D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
  for (const engine::LightEntity& light : engine::Engine().lights) {
    D3DLIGHT9 onDevice{};
    ASSERT_EQ(device->GetLight(static_cast<DWORD>(light.index), &onDevice), D3D_OK);
    EXPECT_NEAR(onDevice.Direction.x, kDiagonal, 1e-6f);
    EXPECT_NEAR(onDevice.Direction.y, kDiagonal, 1e-6f);
    EXPECT_NEAR(onDevice.Direction.z, kDiagonal, 1e-6f);
  }
  const engine::CameraEntity& camera = *engine::FindEntity(launcher::Scene().camera).camera;
  D3DMATRIX projection{}, view{};
  device->GetTransform(D3DTS_PROJECTION, &projection);
  device->GetTransform(D3DTS_VIEW, &view);
  EXPECT_EQ(std::memcmp(&projection, &camera.projection, sizeof projection), 0);
  EXPECT_EQ(std::memcmp(&view, &camera.view, sizeof view), 0);
  D3DVIEWPORT9 viewport{};
  device->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 1000u);
  EXPECT_EQ(viewport.Height, 504u);

  renderer.DrawUntil(kCompareFrame);
  const shot::Frame after = renderer.ReadBackBuffer();
  const shot::Frame unlost =
      shot::LoadPng(std::string(ZANTOLO_SOURCE_DIR) + "/tests/golden/frame-0100.png");
  ASSERT_EQ(unlost.width, after.width);
  int outside = 0, inside = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (after.At(x, y) != unlost.At(x, y)) (kCubeArea.Holds(x, y) ? inside : outside)++;
  EXPECT_EQ(outside, 0) << "the 2D layer draws the same frames as without the loss";
  EXPECT_GT(inside, 5000) << "the cube's faces are filled now, not only its edges";
}

}  // namespace
