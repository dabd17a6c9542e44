// SPDX-License-Identifier: MIT
// The cost of a frame against the part of it that changed: a full-window opaque background and
// a blended full-window overlay that stand still, and one square sprite of side N that moves
// every frame, drawn through ID3DXSprite and presented immediately on SDL's offscreen driver,
// with damage tracking on. The counter "damaged" is the pixels drawn again per frame (the
// square's old and new place, in whole tiles); the time should grow with it, linearly.
// "WholeFrame" is the same scene drawn whole, and "FrameCopy" the floor: one 1000 × 504 memcpy.
#include <benchmark/benchmark.h>

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "offscreen_device.h"
#include "soft/soft_device.h"

namespace {

constexpr int kWidth = bench::OffscreenDevice::kWidth;
constexpr int kHeight = bench::OffscreenDevice::kHeight;
constexpr int kStep = 7;  // pixels the square moves each frame

IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, int width, int height, uint32_t colour,
                               uint32_t stripe) {
  IDirect3DTexture9* texture = nullptr;
  if (FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                                   nullptr))) {
    return nullptr;
  }
  D3DLOCKED_RECT locked{};
  texture->LockRect(0, &locked, nullptr, 0);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < width; ++x) row[x] = (y % 2 == 0) ? stripe : colour ^ (x * 0x010203u);
  }
  texture->UnlockRect(0);
  return texture;
}

struct Scene {
  bench::OffscreenDevice rig{D3DPRESENT_INTERVAL_IMMEDIATE};  // released last
  IDirect3DDevice9* device = rig.device;
  ID3DXSprite* sprite = nullptr;
  IDirect3DTexture9* background = nullptr;
  IDirect3DTexture9* overlay = nullptr;
  IDirect3DTexture9* square = nullptr;

  int count = 1;  // moving squares, spread over the window

  explicit Scene(int side, int squares = 1) : count(squares) {
    if (device == nullptr) return;
    D3DXCreateSprite(device, &sprite);
    background = MakeTexture(device, kWidth, kHeight, 0xFF204060, 0xFF102030);
    overlay = MakeTexture(device, kWidth, kHeight, 0x00000000, 0x48000000);
    square = MakeTexture(device, side, side, 0xC0F0A000, 0xC0F0A000);
  }
  bool ok() const { return sprite && background && overlay && square; }

  bool Frame(int frame) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    const D3DXVECTOR3 origin(0, 0, 0);
    sprite->Draw(background, nullptr, nullptr, &origin, 0xFFFFFFFF);
    for (int i = 0; i < count; ++i) {
      const float x = static_cast<float>((frame * kStep + i * 97) % (kWidth - 64));
      const float y = static_cast<float>(100 + (i * 61) % (kHeight - 200));
      const D3DXVECTOR3 at(x, y, 0.0f);
      sprite->Draw(square, nullptr, nullptr, &at, 0xFFFFFFFF);
    }
    sprite->Draw(overlay, nullptr, nullptr, &origin, 0xFFFFFFFF);
    sprite->End();
    device->EndScene();
    return device->Present(nullptr, nullptr, nullptr, nullptr) == D3D_OK;
  }

  ~Scene() {
    for (IUnknown* object : std::initializer_list<IUnknown*>{square, overlay, background, sprite})
      if (object != nullptr) object->Release();
  }
};

void Run(benchmark::State& state, bool tracking, int squares = 1) {
  Scene scene(static_cast<int>(state.range(0)), squares);
  if (!scene.ok()) {
    state.SkipWithError("no scene on the offscreen driver");
    return;
  }
  soft::SetDamageTracking(scene.device, tracking);
  int frame = 0;
  scene.Frame(frame++);
  double damaged = 0;
  for (auto _ : state) {
    if (!scene.Frame(frame++)) {
      state.SkipWithError("presentation failed");
      return;
    }
    damaged += static_cast<double>(soft::RedrawnArea(scene.device));
  }
  state.counters["damaged"] = benchmark::Counter(damaged, benchmark::Counter::kAvgIterations);
}

void MovingSquare(benchmark::State& state) {
  Run(state, true);
}
BENCHMARK(MovingSquare)->Unit(benchmark::kMicrosecond)->RangeMultiplier(2)->Range(8, 256);

// Many small things moving at once, as stars and glyphs do: the same area in many rectangles.
void MovingSquares(benchmark::State& state) {
  Run(state, true, 64);
}
BENCHMARK(MovingSquares)->Unit(benchmark::kMicrosecond)->Arg(16);

void WholeFrame(benchmark::State& state) {
  Run(state, false);
}
BENCHMARK(WholeFrame)->Unit(benchmark::kMicrosecond)->Arg(8);

void FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> from(static_cast<size_t>(kWidth) * kHeight, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    std::swap(from, to);
  }
}
BENCHMARK(FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
