// SPDX-License-Identifier: MIT
#include "engine_fixture.h"

#include "engine/engine.h"

namespace enginetest {

// Runs each case against a freshly reset engine state and one window shared by the whole process.
// The device belongs to the engine and is looked up anew on each use, so OpenEngine has to succeed
// before states are read or frames run.
BackBuffer ReadBackBuffer(IDirect3DDevice9* device) {
  return testbed::ColourOnly(testbed::ReadBackBuffer(device, D3DLOCK_READONLY));
}

void EngineTest::SetUp() {
  engine::ResetEngineState();
  ASSERT_NE(Window(), nullptr) << "no window: neither a display nor SDL's offscreen driver";
}

void EngineTest::TearDown() {
  engine::ResetEngineState();
}

HWND EngineTest::Window() {
  // The static is set on the first call only, so later cases get the same handle, a null one
  // included.
  static const HWND window =
      testbed::OpenLauncherWindow("engine test", testbed::Screen::kDisplayWhenThereIsOne);
  return window;
}

bool EngineTest::OpenEngine() {
  return engine::OpenGraphics(Window()) == engine::kOpenOk;
}

IDirect3DDevice9* EngineTest::Device() const {
  return engine::Engine().device;
}

DWORD EngineTest::RenderState(D3DRENDERSTATETYPE state) const {
  // This filler comes back when GetRenderState writes nothing.
  DWORD value = 0xDEADBEEF;
  Device()->GetRenderState(state, &value);
  return value;
}

D3DMATRIX EngineTest::Transform(D3DTRANSFORMSTATETYPE state) const {
  D3DMATRIX matrix{};
  Device()->GetTransform(state, &matrix);
  return matrix;
}

void EngineTest::EmptyFrame() {
  engine::BeginFrame();
  engine::EndFrame();
  engine::PresentFrame();
}

}  // namespace enginetest
