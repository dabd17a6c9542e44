// SPDX-License-Identifier: MIT
// One frame of the software device as the engine makes it: clear colour and depth of the
// 1000 × 504 back buffer, an empty scene, and a presentation through SDL on the offscreen video
// driver: immediate (the cost of a frame), and paced to the refresh rate with the launcher's
// one-millisecond event wait (CPU time against real time is the idle title screen's CPU share).
#include <benchmark/benchmark.h>

#include <d3d9.h>

#include "offscreen_device.h"

namespace {

constexpr int kWidth = bench::OffscreenDevice::kWidth;
constexpr int kHeight = bench::OffscreenDevice::kHeight;

struct Rig : bench::OffscreenDevice {
  explicit Rig(UINT interval) : OffscreenDevice(interval, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) {}
};

void ClearedAndPresentedFrame(benchmark::State& state) {
  Rig rig(D3DPRESENT_INTERVAL_IMMEDIATE);
  if (rig.device == nullptr) {
    state.SkipWithError("no device on the offscreen driver");
    return;
  }
  for (auto _ : state) {
    rig.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF04000F, 1.0f, 0);
    rig.device->BeginScene();
    rig.device->EndScene();
    if (rig.device->Present(nullptr, nullptr, nullptr, nullptr) != D3D_OK) {
      state.SkipWithError("presentation failed");
      return;
    }
  }
}
BENCHMARK(ClearedAndPresentedFrame)->Unit(benchmark::kMicrosecond);

void PacedIdleFrame(benchmark::State& state) {
  Rig rig(D3DPRESENT_INTERVAL_DEFAULT);
  if (rig.device == nullptr) {
    state.SkipWithError("no device on the offscreen driver");
    return;
  }
  const RECT whole{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    SDL_Event event;
    SDL_WaitEventTimeout(&event, 1);
    rig.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF04000F, 1.0f, 0);
    rig.device->BeginScene();
    rig.device->EndScene();
    rig.device->Present(&whole, &whole, nullptr, nullptr);
  }
}
BENCHMARK(PacedIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

void ClearOnly(benchmark::State& state) {
  Rig rig(D3DPRESENT_INTERVAL_IMMEDIATE);
  if (rig.device == nullptr) {
    state.SkipWithError("no device on the offscreen driver");
    return;
  }
  for (auto _ : state) {
    rig.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF04000F, 1.0f, 0);
  }
}
BENCHMARK(ClearOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
