// SPDX-License-Identifier: MIT
// OpenGraphics + BuildTitleScene as the launcher runs them at start, on a window opened first.
// The engine opens once per process, so this is one iteration; bench/startup.sh runs the
// program several times for a median.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/engine.h"
#include "launcher/title_scene.h"
#include "testbed/launcher_window.h"

namespace {

void BM_OpenGraphicsAndBuildTitleScene(benchmark::State& state) {
  const HWND window = testbed::OpenLauncherWindow("bench", testbed::Screen::kDisplayWhenThereIsOne);
  if (window == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (engine::OpenGraphics(window) != engine::kOpenOk) {
      state.SkipWithError("no device");
      return;
    }
    const auto opened = std::chrono::steady_clock::now();
    launcher::BuildTitleScene();
    const auto built = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(built - start).count());
    state.counters["open_ms"] = std::chrono::duration<double, std::milli>(opened - start).count();
    state.counters["scene_ms"] = std::chrono::duration<double, std::milli>(built - opened).count();
  }
}
BENCHMARK(BM_OpenGraphicsAndBuildTitleScene)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
