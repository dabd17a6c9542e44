// SPDX-License-Identifier: MIT
#include "engine/recovery.h"

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include "engine/engine_state.h"
#include "engine/graphics.h"
#include "engine/projection.h"
#include "engine/viewport.h"

namespace engine {
namespace {

constexpr DWORD kLostDeviceWaitMs = 100;

// Fonts (each with its sprite) first, then the sprites' batchers; the same order both ways.
void ReleaseDeviceMemory(EngineState& state) {
  for (TextFont& text : state.textFonts) {
    if (text.font) text.font->OnLostDevice();
    if (text.sprite) text.sprite->OnLostDevice();
  }
  for (Sprite& sprite : state.sprites) {
    if (sprite.batcher) sprite.batcher->OnLostDevice();
  }
}

void RecreateDeviceMemory(EngineState& state) {
  for (TextFont& text : state.textFonts) {
    if (text.font) text.font->OnResetDevice();
    if (text.sprite) text.sprite->OnResetDevice();
  }
  for (Sprite& sprite : state.sprites) {
    if (sprite.batcher) sprite.batcher->OnResetDevice();
  }
}

CameraEntity* FirstActiveCamera(EngineState& state) {
  for (CameraEntity& camera : state.cameras) {
    if (camera.active) return &camera;
  }
  return nullptr;
}

// The projection follows the viewport as it stands now, not the one the camera was made with.
void RestoreCamera(EngineState& state, CameraEntity& camera) {
  HandViewportToDevice();
  RecomputeScreenSize();
  const float aspect =
      static_cast<float>(state.screenWidth) / static_cast<float>(state.screenHeight);
  BuildProjection(camera, aspect);
  state.device->SetTransform(D3DTS_PROJECTION, &camera.projection);
  D3DXMatrixLookAtLH(&camera.view, &camera.eye, &camera.target, &camera.up);
  state.device->SetTransform(D3DTS_VIEW, &camera.view);
}

// A light's own direction is not kept across a reset.
void RestoreLights(EngineState& state) {
  const D3DXVECTOR3 diagonal(1.0f, 1.0f, 1.0f);
  for (LightEntity& light : state.lights) {
    D3DXVECTOR3 direction;
    D3DXVec3Normalize(&direction, &diagonal);
    light.light.Direction = direction;
    state.device->SetLight(static_cast<DWORD>(light.index), &light.light);
    state.device->LightEnable(static_cast<DWORD>(light.index), TRUE);
  }
}

}  // namespace

void RecoverDevice() {
  EngineState& state = Engine();
  if (!state.device) return;
  state.presentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
  state.presentParams.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  ReleaseDeviceMemory(state);
  Sleep(kLostDeviceWaitMs);
  // The rest runs whether or not the reset worked: a still-lost device fails its next Present.
  state.lastPresentResult = state.device->Reset(&state.presentParams);
  if (CameraEntity* camera = FirstActiveCamera(state)) RestoreCamera(state, *camera);
  if (state.viewportSet == 1) HandViewportToDevice();
  RestoreLights(state);
  RecreateDeviceMemory(state);
  ApplyStandingStates();
}

}  // namespace engine
