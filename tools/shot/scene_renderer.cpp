// SPDX-License-Identifier: MIT
#include "scene_renderer.h"

#include <d3d9.h>

#include "engine/engine.h"
#include "host/host.h"
#include "launcher/title_scene.h"

namespace shot {

// Sets up the title scene in a headless engine and steps it frame by frame. The constructor seeds
// the random numbers before anything is built and sets ok_ last, so an early return leaves it
// false. Drawing, presenting and reading back all act on the one engine behind engine::Engine(),
// so the back buffer read is that of the shared device.
SceneRenderer::SceneRenderer(uint32_t seed, bool immediate) {
  host::SeedRandom(seed);
  if (!testbed::OpenEngine("Zantolo V0.9A", testbed::Screen::kHeadless)) return;
  if (immediate) {
    // The engine's own recovery resets the device with these parameters, before the scene
    // holds anything that a reset would change.
    engine::Engine().presentParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    engine::RecoverDevice();
    if (engine::Engine().lastPresentResult != D3D_OK) return;
  }
  launcher::BuildTitleScene();
  ok_ = true;
}

void SceneRenderer::DrawNextFrame() {
  engine::BeginFrame();
  launcher::DrawTitleScene();
  engine::EndFrame();
  ++framesDrawn_;
}

// The count never goes back: with five frames drawn, DrawUntil(3) draws nothing and DrawUntil(7)
// draws two.
void SceneRenderer::DrawUntil(int number) {
  while (framesDrawn_ < number) DrawNextFrame();
}

bool SceneRenderer::Present() const {
  IDirect3DDevice9* device = engine::Engine().device;
  return device != nullptr && device->Present(nullptr, nullptr, nullptr, nullptr) == D3D_OK;
}

bool SceneRenderer::RecoverDevice() {
  engine::RecoverDevice();
  return engine::Engine().lastPresentResult == D3D_OK;
}

Frame SceneRenderer::ReadBackBuffer() const {
  return testbed::ColourOnly(testbed::ReadBackBuffer(engine::Engine().device, D3DLOCK_READONLY));
}

}  // namespace shot
