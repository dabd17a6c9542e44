// SPDX-License-Identifier: MIT
#include "launcher/title_scene.h"

#include <cmath>

#include "assets/assets.h"
#include "assets/texts.h"
#include "engine/engine.h"
#include "engine2d/engine2d.h"
#include "host/host.h"

namespace launcher {
namespace {

using host::PackColor;

// The cube's skin: a 5 × 5 gradient between four corner colours.
constexpr int kSkinImage = 0;
constexpr int kSkinSize = 5;

// Slots of the numbered tables the scene uses.
constexpr int kFontSlot = 0;
constexpr int kTextSlot = 0;
constexpr int kScrollerSlot = 0;
constexpr int kStarStripSlot = 1;

constexpr float kStarDirectionStep = -0.1f;
constexpr float kTurnPerFrame = 0.9f;
constexpr float kPi = 3.1415927f;
constexpr float kSwayHalfPeriod = 200.0f;
constexpr float kCameraY = -0.5f;

void BuildCubeSkin(engine::Handle cube) {
  if (!host::CreateHostImage(kSkinImage, kSkinSize, kSkinSize)) return;
  engine::CreateGradientImage(kSkinImage, 0, PackColor(245, 176, 0), PackColor(44, 31, 96),
                              PackColor(25, 12, 74), PackColor(100, 89, 87));
  engine::AttachTexture(cube, engine::TextureFromImage(kSkinImage));
  host::FreeHostImage(kSkinImage);
}

void BuildScroller() {
  const assets::EmbeddedFile font = assets::FontSheet();
  engine2d::LoadFontFromMemory(kFontSlot, font.data, font.size);
  engine2d::SetScrollText(kTextSlot, assets::kScrollMessage);
  engine2d::InitScroller(kScrollerSlot, kTextSlot, kFontSlot, 470, 0, 1010);
  engine2d::SetScrollerWave(kScrollerSlot, 3, 0, 20, 10.0f);
  engine2d::SetScrollSpeed(kScrollerSlot, 1);
}

void BuildStarfield() {
  const assets::EmbeddedFile strip = assets::StarStrip();
  engine2d::LoadFrameStrip(kStarStripSlot, strip.data, strip.size);
  engine2d::InitStarfield(50, 7, 0.5f, -20, -18, 1010, 504);
}

}  // namespace

TitleScene& Scene() {
  static TitleScene scene;
  return scene;
}

void BuildTitleScene() {
  TitleScene& scene = Scene();
  engine::InitEngine();
  engine::SetViewport(scene.viewArea[0], scene.viewArea[1], scene.viewArea[2], scene.viewArea[3]);
  engine::SetClearColor(PackColor(4, 0, 15));
  scene.camera = engine::CreateCamera();
  scene.sceneLight = engine::CreateLight(1);
  scene.cube = engine::CreateCube();
  engine::SetEntityPosition(scene.cube, 0.0f, 0.0f, 3.5f);
  // Wireframe also switches lighting off, so the light has no visible effect on the cube.
  engine::SetWireframe(1);
  BuildCubeSkin(scene.cube);
  BuildScroller();
  BuildStarfield();
  const assets::EmbeddedFile background = assets::BackgroundPicture();
  scene.background = engine2d::LoadSpriteFromMemory(background.data, background.size);
  const assets::EmbeddedFile overlay = assets::OverlayPicture();
  scene.overlay = engine2d::LoadSpriteFromMemory(overlay.data, overlay.size);
}

void DrawTitleScene() {
  TitleScene& scene = Scene();
  engine2d::DrawStarfield(kStarStripSlot);
  // The stars of this pass have moved already: the new direction governs the next pass.
  engine2d::SetStarfieldDirection(scene.starDirection);
  scene.starDirection = scene.starDirection + kStarDirectionStep;
  engine2d::DrawScroller(kScrollerSlot);

  // A draw takes the sprite's depth and blend as they are when queued, so these settings take
  // effect from the next pass on: the first pass draws both pictures at depth 0.
  engine2d::DrawSprite(scene.background, 0, 0);
  engine2d::SetSpriteDepth(scene.background, 9.0f);
  engine2d::DrawSprite(scene.overlay, 0, 0);
  engine2d::SetSpriteDepth(scene.overlay, 0.0f);
  engine2d::SetSpriteBlend(scene.overlay, D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA);

  engine::AddEntityTurn(scene.cube, kTurnPerFrame, kTurnPerFrame, kTurnPerFrame);
  scene.swayPhase = scene.swayPhase + 1.0f;
  scene.cameraX = std::sin(scene.swayPhase * kPi / kSwayHalfPeriod) * 1.0f;
  engine::SetEntityPosition(scene.camera, scene.cameraX, kCameraY, 0.0f);

  engine2d::FlushSprites();
  engine2d::FlushText();
  engine::RenderEntity(scene.cube);
}

}  // namespace launcher
