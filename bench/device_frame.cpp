// One frame of the software device as the engine makes it: clear colour and depth of the
// 1000 × 504 back buffer, an empty scene, and a presentation through SDL on the offscreen video
// driver: immediate (the cost of a frame), and paced to the refresh rate with the launcher's
// one-millisecond event wait (CPU time against real time is the idle title screen's CPU share).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <d3d9.h>

#include <cstdlib>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 504;

struct Rig {
  SDL_Window* window = nullptr;
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;

  explicit Rig(UINT interval) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (window == nullptr || direct3d == nullptr) return;
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = reinterpret_cast<HWND>(window);
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    parameters.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    parameters.PresentationInterval = interval;
    direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, parameters.hDeviceWindow,
                           D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device);
  }
  ~Rig() {
    if (device != nullptr) device->Release();
    if (direct3d != nullptr) direct3d->Release();
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
  }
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
