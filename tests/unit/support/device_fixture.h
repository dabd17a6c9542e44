// SPDX-License-Identifier: MIT
// The real software device on a real SDL window (the X display when there is one, SDL's
// offscreen driver otherwise), created with the engine's presentation parameters, and pixels
// read back through the published API (GetBackBuffer + LockRect) or from the window itself.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <d3d9.h>

#include <cstdint>
#include <vector>

#include "testbed/launcher_window.h"
#include "testbed/pixels.h"

namespace devicetest {

constexpr int kWindowWidth = testbed::kWidth;
constexpr int kWindowHeight = testbed::kHeight;

using testbed::Pixels;

inline HWND AsHwnd(SDL_Window* window) {
  return reinterpret_cast<HWND>(window);
}

inline D3DPRESENT_PARAMETERS EngineParameters(SDL_Window* window) {
  return testbed::EnginePresentation(AsHwnd(window));
}

// A plain lock by default: it counts as a write, so the damage-tracking device draws the next
// frame whole, as a program that read the back buffer would have it.
inline Pixels ReadSurface(IDirect3DSurface9* surface, DWORD lockFlags = 0) {
  return testbed::ReadSurface(surface, lockFlags);
}
inline Pixels ReadBackBuffer(IDirect3DDevice9* device, DWORD lockFlags = 0) {
  return testbed::ReadBackBuffer(device, lockFlags);
}

// What the window shows, as the device last presented it into the window's surface
// (X8R8G8B8 words, top byte ignored).
inline Pixels ReadWindow(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return {};
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
  if (converted == nullptr) return {};
  Pixels out;
  out.width = converted->w;
  out.height = converted->h;
  for (int y = 0; y < converted->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch);
    out.pixels.insert(out.pixels.end(), row, row + converted->w);
  }
  SDL_FreeSurface(converted);
  return testbed::ColourOnly(std::move(out));
}

// Writes one colour into a rectangle of the back buffer through LockRect.
inline void PaintBackBuffer(IDirect3DDevice9* device, const RECT& area, uint32_t colour) {
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(backBuffer->LockRect(&locked, &area, 0), D3D_OK);
  for (LONG y = 0; y < area.bottom - area.top; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (LONG x = 0; x < area.right - area.left; ++x) row[x] = colour;
  }
  backBuffer->UnlockRect();
  backBuffer->Release();
}

class DeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testbed::ChooseVideoDriver(testbed::Screen::kDisplayWhenThereIsOne);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  void SetUp() override {
    window_ = SDL_CreateWindow("device test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWindowWidth, kWindowHeight, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    direct3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3d_, nullptr);
  }

  void TearDown() override {
    for (IDirect3DDevice9* device : devices_) EXPECT_EQ(device->Release(), 0u);
    if (direct3d_ != nullptr) {
      EXPECT_EQ(direct3d_->Release(), 0u);
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    for (SDL_Window* window : otherWindows_) SDL_DestroyWindow(window);
  }

  // A further window, destroyed after the devices (which may still present to it).
  SDL_Window* CreateOtherWindow(int width, int height) {
    SDL_Window* window = SDL_CreateWindow("other", 0, 0, width, height, 0);
    if (window != nullptr) otherWindows_.push_back(window);
    return window;
  }

  // A device the fixture releases at the end (and checks that nothing else still holds it).
  IDirect3DDevice9* CreateDevice(D3DPRESENT_PARAMETERS& parameters,
                                 DWORD flags = D3DCREATE_HARDWARE_VERTEXPROCESSING) {
    IDirect3DDevice9* device = nullptr;
    const HRESULT result = direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                                   AsHwnd(window_), flags, &parameters, &device);
    EXPECT_EQ(result, D3D_OK);
    if (device != nullptr) devices_.push_back(device);
    return device;
  }

  // Two devices on the window, presenting at once: one tracking damage, to be held against the
  // other, which draws every frame whole. A device whose creation failed is null.
  struct DevicePair {
    D3DPRESENT_PARAMETERS trackedParameters{}, wholeParameters{};
    IDirect3DDevice9* tracked = nullptr;
    IDirect3DDevice9* whole = nullptr;
  };
  DevicePair CreateDevicePair() {
    DevicePair pair;
    pair.trackedParameters = EngineParameters(window_);
    pair.trackedParameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    pair.wholeParameters = pair.trackedParameters;
    pair.tracked = CreateDevice(pair.trackedParameters);
    pair.whole = CreateDevice(pair.wholeParameters);
    return pair;
  }

  IDirect3DDevice9* CreateEngineDevice() {
    parameters_ = EngineParameters(window_);
    return CreateDevice(parameters_);
  }

  SDL_Window* window_ = nullptr;
  IDirect3D9* direct3d_ = nullptr;
  D3DPRESENT_PARAMETERS parameters_{};
  std::vector<IDirect3DDevice9*> devices_;
  std::vector<SDL_Window*> otherWindows_;
};

}  // namespace devicetest
