// SPDX-License-Identifier: MIT
// A software Direct3D 9 device on a 1000 × 504 window of SDL's offscreen driver, with a 16-bit
// depth buffer, for the benchmarks that time the device itself rather than the engine.
#pragma once

#include <SDL.h>

#include <d3d9.h>

#include "testbed/launcher_window.h"

namespace bench {

struct OffscreenDevice {
  static constexpr int kWidth = testbed::kWidth;
  static constexpr int kHeight = testbed::kHeight;

  SDL_Window* window = nullptr;
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;  // nullptr when it could not be made

  explicit OffscreenDevice(UINT interval, DWORD flags = 0) {
    testbed::ChooseVideoDriver(testbed::Screen::kHeadless);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (window == nullptr || direct3d == nullptr) return;
    D3DPRESENT_PARAMETERS parameters = testbed::EnginePresentation(reinterpret_cast<HWND>(window));
    parameters.Flags = flags;
    parameters.PresentationInterval = interval;
    if (FAILED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, parameters.hDeviceWindow,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device)))
      device = nullptr;
  }
  ~OffscreenDevice() {
    if (device != nullptr) device->Release();
    if (direct3d != nullptr) direct3d->Release();
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  OffscreenDevice(const OffscreenDevice&) = delete;
  OffscreenDevice& operator=(const OffscreenDevice&) = delete;
};

}  // namespace bench
