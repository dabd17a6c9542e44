// SPDX-License-Identifier: MIT
#include <d3d9.h>

#include "engine/engine_state.h"
#include "engine/frame_clock.h"
#include "engine/graphics.h"
#include "engine/recovery.h"

namespace engine {
namespace {

// Runs the frame cycle on the device: clear and open the scene, close it, then present. Drawing
// belongs between BeginFrame and EndFrame. PresentFrame also renews frameTime, which AddEntityTurn
// checks before it turns anything.
constexpr float kFarthestDepth = 1.0f;

HRESULT Present(EngineState& state) {
  if (state.viewportSet != 1) return state.device->Present(nullptr, nullptr, nullptr, nullptr);
  const RECT rectangle{state.viewport.left, state.viewport.top, state.viewport.right,
                       state.viewport.bottom};
  return state.device->Present(&rectangle, &rectangle, nullptr, nullptr);
}

}  // namespace

int32_t BeginFrame() {
  IDirect3DDevice9* device = Engine().device;
  if (!device) return 0;
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, Engine().clearColor, kFarthestDepth,
                0);
  device->BeginScene();
  return 0;
}

int32_t EndFrame() {
  IDirect3DDevice9* device = Engine().device;
  if (device) device->EndScene();
  return 0;
}

int32_t PresentFrame() {
  EngineState& state = Engine();
  if (!state.device) return 0;
  const uint64_t now = ReadFrameClock();
  // The clock is read before presenting, so time spent waiting in Present counts towards the next
  // frame.
  state.frameTime = SecondsBetween(state.lastFrameClock, now);
  state.lastFrameClock = now;
  state.lastPresentResult = Present(state);
  // Any result other than D3D_OK starts recovery, not just a lost device.
  if (state.lastPresentResult != D3D_OK) RecoverDevice();
  return 0;
}

}  // namespace engine
