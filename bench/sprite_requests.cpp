// SPDX-License-Identifier: MIT
// FlushSprites against the number of requests, 1,000 to 100,000 one-column glyph requests spread
// over the window (each 1 × 16 pixels drawn), on the title scene's device; beside it the same
// run's copy of one 1000 × 504 frame, the floor every frame pays at least once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/title_scene_ready.h"
#include "engine/engine.h"
#include "engine2d/engine2d.h"
#include "engine2d/sprites.h"

namespace {

constexpr int kWidth = bench::kWindowWidth;
constexpr int kHeight = bench::kWindowHeight;
constexpr int kGlyphSize = 16;

void BM_FlushSpriteRequests(benchmark::State& state) {
  if (!bench::TitleSceneReady()) {
    state.SkipWithError("no window or device");
    return;
  }
  const engine::Handle glyphs = engine::Engine().sprites.front().handle;
  const int requests = static_cast<int>(state.range(0));
  bench::TimeFlushSprites(state, [&] {
    for (int i = 0; i < requests; ++i) {
      engine2d::QueueSpriteRect(glyphs, i % kWidth, (i / kWidth * 7) % (kHeight - kGlyphSize),
                                i % kGlyphSize, 0, 1, kGlyphSize, 255);
    }
  });
  state.SetComplexityN(requests);
  state.counters["ns_per_request"] = benchmark::Counter(
      static_cast<double>(requests),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlushSpriteRequests)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Arg(30000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_FrameCopy(benchmark::State& state) {
  std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0xFF04000F), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
