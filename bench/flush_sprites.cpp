// SPDX-License-Identifier: MIT
// The 2D layer's per-frame cost on the software device with the title scene's load: about a
// thousand one-column glyph requests of the waving scroller, 50 stars and the two full-window
// pictures. Run with SDL_VIDEODRIVER=offscreen (set here when there is no display).
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine2d/engine2d.h"
#include "host/host.h"
#include "launcher/title_scene.h"
#include "title_scene_ready.h"

namespace {

constexpr int kScrollerSlot = 0;
constexpr int kStarStripSlot = 1;

// What DrawTitleScene queues, with the scroller's line reaching across the whole window (the
// line's left end at x 0, so it queues a column for every x up to just past the right edge).
void QueueGlyphsAndStars() {
  engine::Engine().scrollerSlots[kScrollerSlot].offset = 1;
  engine2d::DrawStarfield(kStarStripSlot);
  engine2d::DrawScroller(kScrollerSlot);
}

void QueueSceneLoad() {
  launcher::TitleScene& scene = launcher::Scene();
  QueueGlyphsAndStars();
  engine2d::DrawSprite(scene.background, 0, 0);
  engine2d::SetSpriteDepth(scene.background, 9.0f);
  engine2d::DrawSprite(scene.overlay, 0, 0);
  engine2d::SetSpriteDepth(scene.overlay, 0.0f);
  engine2d::SetSpriteBlend(scene.overlay, D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA);
}

// FlushSprites alone, inside the frame's scene, of what queue() queued.
void FlushQueued(benchmark::State& state, void (*queue)()) {
  if (!bench::TitleSceneReady()) {
    state.SkipWithError("no window or device");
    return;
  }
  const size_t requests = bench::TimeFlushSprites(state, queue);
  state.counters["requests"] = static_cast<double>(requests);
}

void BM_FlushSprites(benchmark::State& state) {
  FlushQueued(state, QueueSceneLoad);
}
BENCHMARK(BM_FlushSprites)->Unit(benchmark::kMicrosecond);

// The per-request cost without the two pictures' million pixels.
void BM_FlushGlyphsAndStars(benchmark::State& state) {
  FlushQueued(state, QueueGlyphsAndStars);
}
BENCHMARK(BM_FlushGlyphsAndStars)->Unit(benchmark::kMicrosecond);

// The request path alone: as many one-column glyph requests as the scroller queues, all left
// of the window, so that everything but the pixel spans is measured.
void QueueOffscreenColumns() {
  const engine::Handle glyphs = engine::Engine().sprites.front().handle;
  constexpr int kColumns = 1000;
  constexpr int kGlyphSize = 16;
  for (int i = 0; i < kColumns; ++i)
    engine2d::QueueSpriteRect(glyphs, -kGlyphSize, i % kGlyphSize, i % kGlyphSize, 0, 1, kGlyphSize,
                              255);
}

void BM_FlushOffscreenRequests(benchmark::State& state) {
  FlushQueued(state, QueueOffscreenColumns);
}
BENCHMARK(BM_FlushOffscreenRequests)->Unit(benchmark::kMicrosecond);

void BM_QueueSceneLoad(benchmark::State& state) {
  if (!bench::TitleSceneReady()) {
    state.SkipWithError("no window or device");
    return;
  }
  for (auto _ : state) {
    QueueSceneLoad();
    benchmark::DoNotOptimize(engine::Engine().drawQueue.data());
    engine::Engine().drawQueue.clear();
  }
}
BENCHMARK(BM_QueueSceneLoad)->Unit(benchmark::kMicrosecond);

// The whole title-scene frame as the launcher draws it, presentation excluded.
void BM_TitleSceneFrame(benchmark::State& state) {
  if (!bench::TitleSceneReady()) {
    state.SkipWithError("no window or device");
    return;
  }
  for (auto _ : state) {
    engine::Engine().scrollerSlots[kScrollerSlot].offset = 1;
    engine::BeginFrame();
    launcher::DrawTitleScene();
    engine::EndFrame();
  }
}
BENCHMARK(BM_TitleSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
