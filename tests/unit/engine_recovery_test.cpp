// SPDX-License-Identifier: MIT
// Device recovery after a forced loss in the middle of a running 3D scene: the standing states,
// lights, camera and viewport come back, the scene draws as before, the device memory of fonts
// and sprites is given up and re-created around the Reset in the right order, and a device that
// stays lost costs one recovery per frame.
#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/engine_fixture.h"
#include "host/host.h"
#include "soft/soft_device.h"

namespace {

using engine::Engine;
using host::PackColor;

constexpr float kDiagonal = 0.57735026f;
constexpr int kSkinImage = 0;

int Count(const std::vector<std::string>& journal, const std::string& entry) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

// Present entries carry their rectangles: "Present src=… dst=…".
int Presentations(const std::vector<std::string>& journal) {
  return static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const std::string& e) {
    return e.rfind("Present", 0) == 0;
  }));
}

class EngineRecovery : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(OpenEngine());
  }
  void TearDown() override {
    host::FreeHostImage(kSkinImage);
    EngineTest::TearDown();
  }

  // The launcher's scene without its 2D layer, plus two sprite batchers of the 2D layer's kind
  // and a second, turned light.
  void BuildScene() {
    engine::InitEngine();
    engine::SetViewport(0, 0, 1000, 504);
    engine::SetClearColor(PackColor(4, 0, 15));
    camera_ = engine::CreateCamera();
    light_ = engine::CreateLight(1);
    turned_ = engine::CreateLight(2);
    engine::AddEntityTurn(turned_, 90.0f, 0.0f, 0.0f);
    cube_ = engine::CreateCube();
    engine::SetEntityPosition(cube_, 0.0f, 0.0f, 3.5f);
    ASSERT_EQ(host::CreateHostImage(kSkinImage, 5, 5), 1);
    engine::CreateGradientImage(kSkinImage, 0, PackColor(245, 176, 0), PackColor(44, 31, 96),
                                PackColor(25, 12, 74), PackColor(100, 89, 87));
    engine::AttachTexture(cube_, engine::TextureFromImage(kSkinImage));
    for (int i = 0; i < 2; ++i) {
      engine::Sprite sprite;
      sprite.handle = engine::NextHandle();
      ASSERT_EQ(D3DXCreateSprite(Device(), &sprite.batcher), D3D_OK);
      Engine().sprites.push_back(sprite);
    }
  }

  void Frame() {
    engine::AddEntityTurn(cube_, 0.9f, 0.9f, 0.9f);
    engine::SetEntityPosition(camera_, 0.25f, -0.5f, 0.0f);
    engine::BeginFrame();
    engine::RenderEntity(cube_);
    engine::EndFrame();
  }

  enginetest::BackBuffer FrameAfterPresent() {
    engine::PresentFrame();
    Frame();
    return enginetest::ReadBackBuffer(Device());
  }

  engine::Handle camera_ = 0, light_ = 0, turned_ = 0, cube_ = 0;
};

TEST_F(EngineRecovery, TheSceneComesBackSolidLitAndAsItWas) {
  BuildScene();
  // The same frame solid and lit, before any loss, for comparison.
  Frame();
  const enginetest::BackBuffer before = enginetest::ReadBackBuffer(Device());
  engine::SetWireframe(1);
  Frame();
  engine::PresentFrame();

  soft::ForceDeviceLoss(Device(), 1);
  engine::PresentFrame();                         // fails and recovers
  EXPECT_EQ(Engine().lastPresentResult, D3D_OK);  // the Reset's answer

  EXPECT_EQ(RenderState(D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
  EXPECT_EQ(RenderState(D3DRS_FILLMODE), static_cast<DWORD>(D3DFILL_SOLID));
  EXPECT_EQ(RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
  EXPECT_EQ(RenderState(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_LESSEQUAL));
  DWORD filter = 0;
  Device()->GetSamplerState(1, D3DSAMP_MAGFILTER, &filter);
  EXPECT_EQ(filter, static_cast<DWORD>(D3DTEXF_LINEAR));

  for (const engine::LightEntity& light : Engine().lights) {
    D3DLIGHT9 onDevice{};
    ASSERT_EQ(Device()->GetLight(static_cast<DWORD>(light.index), &onDevice), D3D_OK);
    for (const D3DVECTOR& direction : {light.light.Direction, onDevice.Direction}) {
      EXPECT_NEAR(direction.x, kDiagonal, 1e-6f);
      EXPECT_NEAR(direction.y, kDiagonal, 1e-6f);
      EXPECT_NEAR(direction.z, kDiagonal, 1e-6f);
    }
    EXPECT_EQ(onDevice.Type, light.light.Type);
    BOOL enabled = FALSE;
    Device()->GetLightEnable(static_cast<DWORD>(light.index), &enabled);
    EXPECT_NE(enabled, FALSE);
  }
  // The turned light keeps its sums: its next turn starts from them.
  EXPECT_EQ(engine::FindEntity(turned_).light->lightPitch, 90.0f);

  const engine::CameraEntity& camera = *engine::FindEntity(camera_).camera;
  const D3DMATRIX projection = Transform(D3DTS_PROJECTION), view = Transform(D3DTS_VIEW);
  EXPECT_EQ(std::memcmp(&projection, &camera.projection, sizeof projection), 0);
  EXPECT_EQ(std::memcmp(&view, &camera.view, sizeof view), 0);
  EXPECT_NEAR(camera.projection._11, 1.216786f, 1e-5f);
  D3DVIEWPORT9 viewport{};
  Device()->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 1000u);
  EXPECT_EQ(viewport.Height, 504u);
  EXPECT_EQ(engine::ScreenWidth(), 1000);

  // Turned back to the same angles, the cube draws exactly as it did before the loss.
  engine::MeshEntity& cube = *engine::FindMesh(cube_);
  cube.yaw = cube.pitch = cube.roll = 0.0f;
  Frame();
  const enginetest::BackBuffer after = enginetest::ReadBackBuffer(Device());
  ASSERT_EQ(after.pixels.size(), before.pixels.size());
  EXPECT_TRUE(after.pixels == before.pixels);
}

TEST_F(EngineRecovery, FontsThenSpritesGiveUpTheirMemoryBeforeTheResetAndComeBackInOrder) {
  BuildScene();
  Frame();
  soft::EnableJournal(Device(), true);
  soft::ForceDeviceLoss(Device(), 1);
  engine::PresentFrame();
  const std::vector<std::string> journal = soft::JournalOf(Device());

  std::vector<std::string> recovery;
  for (const std::string& entry : journal) {
    if (entry.find("OnLostDevice") != std::string::npos ||
        entry.find("OnResetDevice") != std::string::npos || entry == "Reset") {
      recovery.push_back(entry);
    }
  }
  const std::vector<std::string> expected = {
      "ID3DXFont::OnLostDevice",
      "ID3DXSprite::OnLostDevice",
      "ID3DXSprite::OnLostDevice",
      "ID3DXSprite::OnLostDevice",
      "Reset",
      "ID3DXFont::OnResetDevice",
      "ID3DXSprite::OnResetDevice",
      "ID3DXSprite::OnResetDevice",
      "ID3DXSprite::OnResetDevice",
  };
  EXPECT_EQ(recovery, expected);
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front(), "Present src=0,0,1000,504 dst=0,0,1000,504");
}

TEST_F(EngineRecovery, ADeviceLostForThreeFramesCostsThreeRecoveries) {
  BuildScene();
  soft::EnableJournal(Device(), true);
  soft::ForceDeviceLoss(Device(), 3);
  // lastPresentResult holds each recovery's Reset answer: refused twice, then accepted.
  for (int frame = 0; frame < 3; ++frame) {
    FrameAfterPresent();
    EXPECT_EQ(Engine().lastPresentResult == D3D_OK, frame == 2) << frame;
  }
  // The third Reset worked; the next presentation succeeds and nothing more is recovered.
  Frame();
  engine::PresentFrame();
  EXPECT_EQ(Engine().lastPresentResult, D3D_OK);
  const std::vector<std::string> journal = soft::JournalOf(Device());
  EXPECT_EQ(Count(journal, "Reset"), 3);
  EXPECT_EQ(Count(journal, "ID3DXFont::OnLostDevice"), 3);
  EXPECT_EQ(Count(journal, "ID3DXFont::OnResetDevice"), 3);
  EXPECT_EQ(Presentations(journal), 4);
}

TEST_F(EngineRecovery, WithoutACameraOrViewportOnlyTheStandingStatesAndLightsReturn) {
  engine::CreateLight(1);
  engine::SetWireframe(1);
  // A viewport the engine holds but never handed over must not reach the device.
  Engine().viewport = engine::Viewport{1, 2, 30, 40, 0.0f, 1.0f};
  D3DMATRIX somewhere{};
  for (int i = 0; i < 4; ++i) somewhere.m[i][i] = 2.0f;
  Device()->SetTransform(D3DTS_PROJECTION, &somewhere);

  soft::ForceDeviceLoss(Device(), 1);
  engine::PresentFrame();

  D3DVIEWPORT9 viewport{};
  Device()->GetViewport(&viewport);
  EXPECT_EQ(viewport.X, 0u);
  EXPECT_EQ(viewport.Width, 1000u);
  EXPECT_EQ(viewport.Height, 504u);
  const D3DMATRIX projection = Transform(D3DTS_PROJECTION);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(projection.m[i][i], 1.0f) << "the reset's identity";
  EXPECT_EQ(RenderState(D3DRS_LIGHTING), static_cast<DWORD>(TRUE));
  EXPECT_EQ(RenderState(D3DRS_FILLMODE), static_cast<DWORD>(D3DFILL_SOLID));
  BOOL enabled = FALSE;
  Device()->GetLightEnable(1, &enabled);
  EXPECT_NE(enabled, FALSE);
}

TEST_F(EngineRecovery, ASetViewportComesBackEvenWithoutACamera) {
  ASSERT_EQ(engine::SetViewport(10, 20, 100, 50), 1);
  soft::ForceDeviceLoss(Device(), 1);
  engine::PresentFrame();
  D3DVIEWPORT9 viewport{};
  Device()->GetViewport(&viewport);
  EXPECT_EQ(viewport.X, 10u);
  EXPECT_EQ(viewport.Y, 20u);
  EXPECT_EQ(viewport.Width, 100u);
  EXPECT_EQ(viewport.Height, 50u);
}

}  // namespace
