/*
 * Backs the engine tests with one host window kept for the whole process and an engine context
 * reset around each case. A case calls OpenEngine once SetUp has passed; only then does the
 * engine's context hold the device that the state readers and EmptyFrame work on. Pixels are
 * copied out of the locked back buffer, so a test can keep them after later frames.
 */
#include "engine_fixture.h"

#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "host/host.h"

namespace enginetest {
namespace {

constexpr int kWindowNumber = 0;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

}  // namespace

BackBuffer ReadBackBuffer(IDirect3DDevice9* device) {
  BackBuffer buffer;
  IDirect3DSurface9* surface = nullptr;
  if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface))) {
    return buffer;
  }
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  // On failure the buffer stays 0 by 0 without pixels, so check its size before calling At, which
  // has no bounds check.
  if (SUCCEEDED(surface->GetDesc(&desc)) &&
      SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    buffer.width = static_cast<int>(desc.Width);
    buffer.height = static_cast<int>(desc.Height);
    buffer.pixels.resize(static_cast<size_t>(buffer.width) * buffer.height);
    for (int y = 0; y < buffer.height; ++y) {
      // Pitch counts bytes and may exceed width * 4, so each row is located in bytes first.
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
      for (int x = 0; x < buffer.width; ++x) {
        buffer.pixels[static_cast<size_t>(y) * buffer.width + x] = row[x] & kColourBits;
      }
    }
    surface->UnlockRect();
  }
  surface->Release();
  return buffer;
}

void EngineTest::SetUp() {
  engine::ResetEngineState();
  ASSERT_NE(Window(), nullptr) << "no window: neither a display nor SDL's offscreen driver";
}

void EngineTest::TearDown() {
  engine::ResetEngineState();
}

HWND EngineTest::Window() {
  // The static initialiser runs once, so a null handle is remembered too and later cases fail in
  // SetUp without a retry.
  static const HWND window = [] {
    // Without a display SDL's offscreen driver still gives a real window to present into.
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    host::InitHost();
    host::OpenHostWindow(kWindowNumber, 0, 0, kWindowWidth, kWindowHeight, "engine test",
                         host::kWindowTitleBar | host::kWindowSystemMenu | host::kWindowCentred);
    return host::WindowHandle(kWindowNumber);
  }();
  return window;
}

bool EngineTest::OpenEngine() {
  return engine::OpenGraphics(Window()) == engine::kOpenOk;
}

IDirect3DDevice9* EngineTest::Device() const {
  return engine::Engine().device;
}

DWORD EngineTest::RenderState(D3DRENDERSTATETYPE state) const {
  // Stays in the result if the device refuses the query and leaves the value unwritten.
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
