#include "scene_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "engine/engine.h"
#include "host/host.h"
#include "launcher/title_scene.h"

namespace shot {
namespace {

constexpr int kWindow = 0;

}  // namespace

SceneRenderer::SceneRenderer(uint32_t seed) {
  // Without a screen SDL's offscreen driver gives a real window to present into.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  host::SeedRandom(seed);
  host::InitHost();
  if (!host::OpenHostWindow(
          kWindow, 0, 0, kWidth, kHeight, "Zantolo V0.9A",
          host::kWindowTitleBar | host::kWindowSystemMenu | host::kWindowCentred)) {
    return;
  }
  if (engine::OpenGraphics(host::WindowHandle(kWindow)) != 1) return;
  launcher::BuildTitleScene();
  ok_ = true;
}

void SceneRenderer::DrawNextFrame() {
  engine::BeginFrame();
  launcher::DrawTitleScene();
  engine::EndFrame();
  ++framesDrawn_;
}

void SceneRenderer::DrawUntil(int number) {
  while (framesDrawn_ < number) DrawNextFrame();
}

Frame SceneRenderer::ReadBackBuffer() const {
  Frame frame;
  IDirect3DDevice9* device = engine::Engine().device;
  IDirect3DSurface9* surface = nullptr;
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

bool SavePng(const Frame& frame, const std::string& path) {
  if (frame.pixels.empty()) return false;
  std::vector<uint32_t> opaque(frame.pixels);
  for (uint32_t& pixel : opaque) pixel |= 0xFF000000u;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      opaque.data(), frame.width, frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(surface);
  if (!rgb) return false;
  const bool saved = IMG_SavePNG(rgb, path.c_str()) == 0;
  SDL_FreeSurface(rgb);
  return saved;
}

Frame LoadPng(const std::string& path) {
  Frame frame;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return frame;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return frame;
  frame.width = argb->w;
  frame.height = argb->h;
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < frame.width; ++x)
      frame.pixels[static_cast<size_t>(y) * frame.width + x] = row[x] & 0x00FFFFFFu;
  }
  SDL_FreeSurface(argb);
  return frame;
}

}  // namespace shot
