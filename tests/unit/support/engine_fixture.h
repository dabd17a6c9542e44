// SPDX-License-Identifier: MIT
// Engine tests on the real software device: a host window of the launcher's size, the engine
// brought up on it, the engine's context wiped between cases, and pixels read back through the
// published back-buffer API.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <d3d9.h>

#include "testbed/launcher_window.h"
#include "testbed/pixels.h"

namespace enginetest {

constexpr int kWindowWidth = testbed::kWidth;
constexpr int kWindowHeight = testbed::kHeight;

// The back buffer as 32-bit X8R8G8B8 pixels, rows top first; the unused top byte is dropped.
using BackBuffer = testbed::Pixels;

BackBuffer ReadBackBuffer(IDirect3DDevice9* device);

// Every case starts from the engine's start state and leaves it there.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The launcher's window (opened once per process), 0 when no display could be opened.
  static HWND Window();
  // OpenGraphics on the window; true when it answered 1.
  bool OpenEngine();
  IDirect3DDevice9* Device() const;
  DWORD RenderState(D3DRENDERSTATETYPE state) const;
  D3DMATRIX Transform(D3DTRANSFORMSTATETYPE state) const;
  // One whole frame with nothing drawn between Begin and End.
  static void EmptyFrame();
};

}  // namespace enginetest
