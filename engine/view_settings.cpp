// SPDX-License-Identifier: MIT
#include <d3d9.h>

#include "engine/engine_state.h"
#include "engine/graphics.h"
#include "engine/viewport.h"

namespace engine {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr int32_t kWireframeOn = 1;

}  // namespace

int32_t SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  EngineState& state = Engine();
  if (!state.device) return 0;
  // Right and bottom must be representable; no device could take such a rectangle anyway.
  const int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
  if (right != static_cast<int32_t>(right) || bottom != static_cast<int32_t>(bottom)) return 0;
  state.viewport =
      Viewport{x, y, static_cast<int32_t>(right), static_cast<int32_t>(bottom), 0.0f, 1.0f};
  state.viewportSet = 1;
  return SUCCEEDED(HandViewportToDevice()) ? 1 : 0;
}

// Color keeps red in its low byte; the device wants blue there, so red and blue swap places.
int32_t SetClearColor(host::Color color) {
  const uint32_t red = color & 0xFFu;
  const uint32_t green = (color >> 8) & 0xFFu;
  const uint32_t blue = (color >> 16) & 0xFFu;
  Engine().clearColor = kOpaque + red * 65536u + green * 256u + blue;
  return 0;
}

int32_t SetWireframe(int32_t on) {
  IDirect3DDevice9* device = Engine().device;
  if (!device) return 0;
  const bool wireframe = on == kWireframeOn;
  device->SetRenderState(D3DRS_LIGHTING, wireframe ? FALSE : TRUE);
  device->SetRenderState(D3DRS_FILLMODE, wireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
  return 0;
}

int32_t ScreenWidth() {
  return Engine().screenWidth;
}
int32_t ScreenHeight() {
  return Engine().screenHeight;
}

}  // namespace engine
