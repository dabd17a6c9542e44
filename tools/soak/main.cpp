// SPDX-License-Identifier: MIT
// soak FRAMES SAMPLES
// Draws FRAMES frames of the title scene headless, as fast as they draw, and prints SAMPLES
// evenly spaced samples of this process as "seconds resident_kB descriptors threads" lines
// (the first before the first frame), then the frame rate on standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "process_sample.h"
#include "scene_renderer.h"

namespace {

void PrintSample(double seconds) {
  const soak::ProcessSample sample = soak::SampleThisProcess();
  std::printf("%.1f %lld %d %d\n", seconds, static_cast<long long>(sample.residentKb),
              sample.descriptors, sample.threads);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soak FRAMES SAMPLES\n");
    return 2;
  }
  const long frames = std::strtol(argv[1], nullptr, 10);
  const long samples = std::strtol(argv[2], nullptr, 10);
  if (frames < 1 || samples < 2) {
    std::fprintf(stderr, "soak: at least one frame and two samples\n");
    return 2;
  }
  shot::SceneRenderer renderer;
  if (!renderer.ok()) {
    std::fprintf(stderr, "soak: the title scene could not be built\n");
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  PrintSample(0.0);
  for (long sample = 1; sample < samples; ++sample) {
    renderer.DrawUntil(static_cast<int>(frames * sample / (samples - 1)));
    PrintSample(elapsed());
  }
  std::fprintf(stderr, "soak: %d frames in %.1f s, %.0f frames a second\n", renderer.framesDrawn(),
               elapsed(), renderer.framesDrawn() / elapsed());
  return 0;
}
