// SPDX-License-Identifier: MIT
#include "engine/viewport.h"

namespace engine {

// Right and bottom are exclusive, so the size is a plain difference: left 10 and right 650 give a
// width of 640.
D3DVIEWPORT9 ToDeviceViewport(const Viewport& viewport) {
  D3DVIEWPORT9 device{};
  device.X = static_cast<DWORD>(viewport.left);
  device.Y = static_cast<DWORD>(viewport.top);
  device.Width = static_cast<DWORD>(viewport.right - viewport.left);
  device.Height = static_cast<DWORD>(viewport.bottom - viewport.top);
  device.MinZ = viewport.minZ;
  device.MaxZ = viewport.maxZ;
  return device;
}

// The inverse of ToDeviceViewport: X 10 and Width 640 give right 650.
Viewport FromDeviceViewport(const D3DVIEWPORT9& device) {
  Viewport viewport;
  viewport.left = static_cast<int32_t>(device.X);
  viewport.top = static_cast<int32_t>(device.Y);
  viewport.right = static_cast<int32_t>(device.X + device.Width);
  viewport.bottom = static_cast<int32_t>(device.Y + device.Height);
  viewport.minZ = device.MinZ;
  viewport.maxZ = device.MaxZ;
  return viewport;
}

// Needs an existing device, as the pointer is used unchecked.
void ReadDeviceViewport() {
  EngineState& state = Engine();
  D3DVIEWPORT9 device{};
  state.device->GetViewport(&device);
  state.viewport = FromDeviceViewport(device);
  RecomputeScreenSize();
}

// SetViewport does not call this, so the screen size keeps its old value until this runs;
// RestoreCamera does so before it computes the aspect.
void RecomputeScreenSize() {
  EngineState& state = Engine();
  state.screenWidth = state.viewport.right - state.viewport.left;
  state.screenHeight = state.viewport.bottom - state.viewport.top;
}

// Needs a device too; SetViewport turns the result into 1 or 0.
HRESULT HandViewportToDevice() {
  const D3DVIEWPORT9 device = ToDeviceViewport(Engine().viewport);
  return Engine().device->SetViewport(&device);
}

}  // namespace engine
