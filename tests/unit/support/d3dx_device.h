// SPDX-License-Identifier: MIT
// The real software device for the D3DX tests: an SDL window on the offscreen video driver, a
// device with a lockable X8R8G8B8 back buffer and a 16-bit depth buffer, textures made from
// pictures in memory, and texels and pixels read back through LockRect.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <cstdint>

#include "d3dx_pictures.h"
#include "testbed/launcher_window.h"
#include "testbed/pixels.h"

namespace d3dxtest {

constexpr UINT kTargetWidth = 64;
constexpr UINT kTargetHeight = 48;
constexpr DWORD kOpaqueBlackKey = 0xFF000000;

using Texels = testbed::Pixels;

// What the tests read never counts as a write.
inline Texels ReadSurface(IDirect3DSurface9* surface) {
  return testbed::ReadSurface(surface, D3DLOCK_READONLY);
}

inline Texels ReadLevel(IDirect3DTexture9* texture, UINT level) {
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(texture->GetSurfaceLevel(level, &surface))) return {};
  Texels texels = ReadSurface(surface);
  surface->Release();
  return texels;
}

struct TextureAsk {
  UINT width = D3DX_DEFAULT_NONPOW2;
  UINT height = D3DX_DEFAULT_NONPOW2;
  UINT mipLevels = 1;
  D3DFORMAT format = D3DFMT_A8R8G8B8;
  DWORD filter = D3DX_FILTER_TRIANGLE;
  DWORD mipFilter = D3DX_FILTER_NONE;
  D3DCOLOR colourKey = 0;
};

class DeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testbed::ChooseVideoDriver(testbed::Screen::kHeadless);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("d3dx test", 0, 0, kTargetWidth, kTargetHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  static void TearDownTestSuite() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL stays initialised: quitting would unload the video driver's libraries, and the leak
    // checker could then no longer tell their allocations from ours.
  }

  void SetUp() override {
    direct3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3d_, nullptr);
    params_ = testbed::EnginePresentation(reinterpret_cast<HWND>(window_));
    params_.BackBufferWidth = kTargetWidth;
    params_.BackBufferHeight = kTargetHeight;
    ASSERT_EQ(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, params_.hDeviceWindow,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params_, &device_),
              D3D_OK);
  }

  void TearDown() override {
    // Every object the test made must have let go of the device by now.
    if (device_ != nullptr) {
      EXPECT_EQ(device_->Release(), 0u);
    }
    if (direct3d_ != nullptr) direct3d_->Release();
  }

  IDirect3DTexture9* Load(const Bytes& bytes, const TextureAsk& ask = {},
                          D3DXIMAGE_INFO* info = nullptr) {
    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        device_, bytes.data(), static_cast<UINT>(bytes.size()), ask.width, ask.height,
        ask.mipLevels, 0, ask.format, D3DPOOL_MANAGED, ask.filter, ask.mipFilter, ask.colourKey,
        info, nullptr, &texture);
    EXPECT_EQ(hr, D3D_OK);
    return SUCCEEDED(hr) ? texture : nullptr;
  }

  // Level 0 of a texture made from the bytes, then released.
  Texels LoadTexels(const Bytes& bytes, const TextureAsk& ask = {}) {
    IDirect3DTexture9* texture = Load(bytes, ask);
    if (texture == nullptr) return {};
    Texels texels = ReadLevel(texture, 0);
    texture->Release();
    return texels;
  }

  void Clear(D3DCOLOR colour, float depth = 1.0f) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, depth, 0);
  }

  Texels BackBuffer() { return testbed::ReadBackBuffer(device_, D3DLOCK_READONLY); }

  static inline SDL_Window* window_ = nullptr;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  D3DPRESENT_PARAMETERS params_{};
};

// Colour channels of an X8R8G8B8 back-buffer pixel, without the unused byte.
constexpr uint32_t Rgb(uint32_t pixel) {
  return pixel & 0x00FFFFFF;
}

}  // namespace d3dxtest
