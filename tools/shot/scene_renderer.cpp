/*
 * Brings up the host, the engine and the title scene in that order, then draws frames into the
 * back buffer and copies them out. Drawing needs a constructor that ran to its end, because ok_
 * turns true only there. Drawing, presenting and reading are separate steps that share the
 * engine's one device, so a frame can be read without being presented.
 */
#include "scene_renderer.h"

#include <d3d9.h>

#include "engine/engine.h"
#include "headless_display.h"
#include "host/host.h"
#include "launcher/title_scene.h"

namespace shot {
namespace {

constexpr int kWindow = 0;

}  // namespace

SceneRenderer::SceneRenderer(uint32_t seed, bool immediate) {
  PrepareHeadlessDisplay();
  // Seeded before the scene is built, so random choices made while building repeat too.
  host::SeedRandom(seed);
  host::InitHost();
  if (!host::OpenHostWindow(
          kWindow, 0, 0, kWidth, kHeight, "Zantolo V0.9A",
          host::kWindowTitleBar | host::kWindowSystemMenu | host::kWindowCentred)) {
    return;
  }
  if (engine::OpenGraphics(host::WindowHandle(kWindow)) != 1) return;
  if (immediate) {
    // The engine's own recovery resets the device with these parameters, before the scene
    // holds anything that a reset would change.
    engine::Engine().presentParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    engine::RecoverDevice();
    // A failed reset shows up here and leaves ok_ false.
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

// Counts only forward: after frame 400, asking for 100 draws nothing and asking for 403 draws
// three frames.
void SceneRenderer::DrawUntil(int number) {
  while (framesDrawn_ < number) DrawNextFrame();
}

bool SceneRenderer::Present() const {
  IDirect3DDevice9* device = engine::Engine().device;
  return device != nullptr && device->Present(nullptr, nullptr, nullptr, nullptr) == D3D_OK;
}

Frame SceneRenderer::ReadBackBuffer() const {
  Frame frame;
  IDirect3DDevice9* device = engine::Engine().device;
  IDirect3DSurface9* surface = nullptr;
  // GetBackBuffer adds a reference to the surface, which the Release below gives back even when
  // the lock fails and the frame stays empty.
  if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface))) {
    return frame;
  }
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  if (SUCCEEDED(surface->GetDesc(&desc)) &&
      SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    frame.width = static_cast<int>(desc.Width);
    frame.height = static_cast<int>(desc.Height);
    frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
      // Pitch is the row length in bytes and can exceed width * 4.
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
      // The top byte of an X8R8G8B8 pixel is unused.
      for (int x = 0; x < frame.width; ++x)
        frame.pixels[static_cast<size_t>(y) * frame.width + x] = row[x] & 0x00FFFFFFu;
    }
    surface->UnlockRect();
  }
  surface->Release();
  return frame;
}

}  // namespace shot
