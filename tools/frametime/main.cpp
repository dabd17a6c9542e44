// SPDX-License-Identifier: MIT
// frametime [FRAMES]
// Draws the title scene FRAMES times (300 unless given) with the fixed seed, as the launcher's
// loop does but without presenting, then reads the back buffer so that a device drawing behind
// the program's back (a GL driver, a command thread) has finished them all. Prints one line:
//   frames=N wall_ms_per_frame=… cpu_ms_per_frame=… ready_ms=…
// where ready_ms is the time from main() to the scene built on its device.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "process_time.h"
#include "scene_renderer.h"

namespace {

constexpr int kDefaultFrames = 300;
// The first frames fill caches and upload textures; they belong to start-up, not to a frame.
constexpr int kWarmUpFrames = 10;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  const int frames = argc > 1 ? std::atoi(argv[1]) : kDefaultFrames;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: frametime [FRAMES]\n");
    return 2;
  }
  shot::SceneRenderer renderer;
  if (!renderer.ok()) {
    std::fprintf(stderr, "frametime: the title scene could not be built\n");
    return 1;
  }
  const double readyMs = MillisecondsSince(start);
  renderer.DrawUntil(kWarmUpFrames);
  if (renderer.ReadBackBuffer().pixels.empty()) {
    std::fprintf(stderr, "frametime: the back buffer cannot be read\n");
    return 1;
  }

  const auto drawStart = std::chrono::steady_clock::now();
  const double cpuStart = frametime::ProcessCpuSeconds();
  renderer.DrawUntil(kWarmUpFrames + frames);
  const bool read = !renderer.ReadBackBuffer().pixels.empty();
  const double wallMs = MillisecondsSince(drawStart);
  const double cpuMs = (frametime::ProcessCpuSeconds() - cpuStart) * 1000.0;
  if (!read) return 1;
  std::printf("frames=%d wall_ms_per_frame=%.3f cpu_ms_per_frame=%.3f ready_ms=%.1f\n", frames,
              wallMs / frames, cpuMs / frames, readyMs);
  return 0;
}
