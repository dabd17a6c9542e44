// SPDX-License-Identifier: MIT
// The title scene, built once per benchmark process on a 1000 × 504 window (SDL's offscreen
// driver when there is no display): for the benchmarks that time parts of its frame. The device
// draws without damage tracking, which would defer every draw to Present and leave the timed
// step only recording what it was asked to draw.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine2d/engine2d.h"
#include "launcher/title_scene.h"
#include "soft/soft_device.h"
#include "testbed/launcher_window.h"

namespace bench {

constexpr int kWindowWidth = testbed::kWidth;
constexpr int kWindowHeight = testbed::kHeight;

inline bool TitleSceneReady() {
  static const bool ready = [] {
    if (!testbed::OpenEngine("bench", testbed::Screen::kDisplayWhenThereIsOne)) return false;
    soft::SetDamageTracking(engine::Engine().device, false);
    launcher::BuildTitleScene();
    return true;
  }();
  return ready;
}

// Times FlushSprites alone, inside the frame's scene, of what queue() queued before each frame;
// gives the number of requests of the last frame.
template <typename Queue>
size_t TimeFlushSprites(benchmark::State& state, Queue queue) {
  size_t requests = 0;
  for (auto _ : state) {
    state.PauseTiming();
    queue();
    requests = engine::Engine().drawQueue.size();
    engine::BeginFrame();
    state.ResumeTiming();
    engine2d::FlushSprites();
    state.PauseTiming();
    engine::EndFrame();
    state.ResumeTiming();
  }
  return requests;
}

}  // namespace bench
