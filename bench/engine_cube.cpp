// SPDX-License-Identifier: MIT
// RenderEntity of the launcher's textured cube on the software device, wireframe (as the title
// screen draws it) and solid, at the launcher's view: camera at (x, −0.5, 0), cube at
// (0, 0, 3.5), turned a few frames.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/engine.h"
#include "host/host.h"
#include "testbed/launcher_window.h"

namespace {

constexpr int kSkinImage = 0;
constexpr int kTurnedFrames = 30;

// The handles mean something only when ok is true; it starts false, so every early return from
// BuildScene reports failure.
struct CubeScene {
  engine::Handle camera = 0;
  engine::Handle cube = 0;
  bool ok = false;
};

CubeScene BuildScene() {
  CubeScene scene;
  if (!testbed::OpenEngine("engine bench", testbed::Screen::kHeadless)) return scene;
  engine::InitEngine();
  engine::SetViewport(0, 0, testbed::kWidth, testbed::kHeight);
  engine::SetClearColor(host::PackColor(4, 0, 15));
  scene.camera = engine::CreateCamera();
  engine::CreateLight(1);
  scene.cube = engine::CreateCube();
  engine::SetEntityPosition(scene.cube, 0.0f, 0.0f, 3.5f);
  if (host::CreateHostImage(kSkinImage, 5, 5)) {
    engine::CreateGradientImage(kSkinImage, 0, host::PackColor(245, 176, 0),
                                host::PackColor(44, 31, 96), host::PackColor(25, 12, 74),
                                host::PackColor(100, 89, 87));
    engine::AttachTexture(scene.cube, engine::TextureFromImage(kSkinImage));
    host::FreeHostImage(kSkinImage);
  }
  for (int frame = 1; frame <= kTurnedFrames; ++frame) {
    engine::AddEntityTurn(scene.cube, 0.9f, 0.9f, 0.9f);
    engine::SetEntityPosition(scene.camera, std::sin(frame * 3.1415927f / 200.0f), -0.5f, 0.0f);
  }
  scene.ok = true;
  return scene;
}

// The first caller builds the scene and the other benchmarks share it. A failed build is kept too,
// so it is not tried again.
const CubeScene& Scene() {
  static const CubeScene scene = BuildScene();
  return scene;
}

// BeginFrame and EndFrame stand outside the timed loop, so all iterations draw into one frame and
// only RenderEntity is measured.
void RenderCube(benchmark::State& state, int wireframe) {
  const CubeScene& scene = Scene();
  if (!scene.ok) {
    state.SkipWithError("no window or device");
    return;
  }
  engine::SetWireframe(wireframe);
  engine::BeginFrame();
  for (auto _ : state) benchmark::DoNotOptimize(engine::RenderEntity(scene.cube));
  engine::EndFrame();
}

void BM_RenderCubeWireframe(benchmark::State& state) {
  RenderCube(state, 1);
}
void BM_RenderCubeSolidLit(benchmark::State& state) {
  RenderCube(state, 0);
}

// A whole frame of the cube: clear, draw, end (no presentation, which waits for the display).
void BM_ClearAndRenderCubeWireframe(benchmark::State& state) {
  const CubeScene& scene = Scene();
  if (!scene.ok) {
    state.SkipWithError("no window or device");
    return;
  }
  engine::SetWireframe(1);
  for (auto _ : state) {
    engine::BeginFrame();
    engine::RenderEntity(scene.cube);
    engine::EndFrame();
  }
}

BENCHMARK(BM_RenderCubeWireframe);
BENCHMARK(BM_RenderCubeSolidLit);
BENCHMARK(BM_ClearAndRenderCubeWireframe);

}  // namespace
