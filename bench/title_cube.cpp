// SPDX-License-Identifier: MIT
// The cube as the title screen draws it: after the frame's sprites, so that the pictures' depth
// hides most of it. Wireframe and unlit (the title screen's look), and solid and lit (how a
// device recovery leaves it). The frame is drawn once; then RenderEntity alone is timed, which
// meets the same depth buffer each time (its own depth is equal, so it passes again).
#include <benchmark/benchmark.h>

#include "bench/title_scene_ready.h"
#include "engine/engine.h"

namespace {

constexpr int kSteadyFrames = 2;  // the second pass puts the background at its own depth

void CubeAfterSprites(benchmark::State& state, int wireframe) {
  if (!bench::TitleSceneReady()) {
    state.SkipWithError("no window or device");
    return;
  }
  engine::SetWireframe(wireframe);
  for (int frame = 0; frame < kSteadyFrames; ++frame) {
    engine::BeginFrame();
    launcher::DrawTitleScene();
    if (frame + 1 < kSteadyFrames) engine::EndFrame();
  }
  const engine::Handle cube = launcher::Scene().cube;
  for (auto _ : state) benchmark::DoNotOptimize(engine::RenderEntity(cube));
  engine::EndFrame();
}

void BM_TitleCubeWireframe(benchmark::State& state) {
  CubeAfterSprites(state, 1);
}
void BM_TitleCubeSolidLit(benchmark::State& state) {
  CubeAfterSprites(state, 0);
}

BENCHMARK(BM_TitleCubeWireframe)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleCubeSolidLit)->Unit(benchmark::kMicrosecond);

}  // namespace
