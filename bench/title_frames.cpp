// SPDX-License-Identifier: MIT
// title_frames [FRAMES] [DATA_FILE]: the title scene's frame — drawing and presenting — frame by
// frame, with damage tracking and without, on SDL's offscreen driver at the paced 60 frames a
// second the launcher runs at. Both runs draw the same frames at the same time: the process
// forks once the scene is built, and the child draws everything. A frame's cost is the CPU time
// of the thread (the pacer's sleep costs none); beside it the floor: one copy of a whole
// 1000 × 504 frame, timed in the same run. Prints medians; writes frame number, tracked and
// full times (µs) to DATA_FILE for a plot.
#include <d3d9.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "scene_renderer.h"
#include "soft/soft_device.h"
#include "whole_io.h"

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;

constexpr int kDefaultFrames = 2000;
constexpr int kWarmUpFrames = 30;

double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// One copy of a whole frame, as the floor of any frame that recomposes the window.
double FrameCopyMicroseconds(std::vector<uint32_t>& from, std::vector<uint32_t>& to) {
  const double start = ThreadMicroseconds();
  std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
  const double spent = ThreadMicroseconds() - start;
  std::swap(from, to);  // the next copy reads what this one wrote, so none is left out
  return spent;
}

struct Run {
  std::vector<double> frames;
  std::vector<double> presents;  // the part of each frame spent in Present
  std::vector<double> floors;
  double redrawn = 0;  // pixels drawn again per frame, on average
};

Run Measure(shot::SceneRenderer& renderer, bool tracking, int count) {
  IDirect3DDevice9* device = engine::Engine().device;
  soft::SetDamageTracking(device, tracking);
  std::vector<uint32_t> a(static_cast<size_t>(shot::kWidth) * shot::kHeight, 1), b(a.size());
  Run run;
  for (int i = 0; i < kWarmUpFrames; ++i) {
    renderer.DrawNextFrame();
    renderer.Present();
  }
  for (int i = 0; i < count; ++i) {
    const double start = ThreadMicroseconds();
    renderer.DrawNextFrame();
    const double drawn = ThreadMicroseconds();
    renderer.Present();
    run.frames.push_back(ThreadMicroseconds() - start);
    run.presents.push_back(ThreadMicroseconds() - drawn);
    run.floors.push_back(FrameCopyMicroseconds(a, b));
    run.redrawn += static_cast<double>(soft::RedrawnArea(device)) / count;
  }
  return run;
}

void Report(const char* name, const Run& run) {
  std::printf(
      "%-26s median %7.1f us (Present %7.1f us)   floor (memcpy of one frame) %6.1f us   "
      "ratio %4.2f   redrawn %5.1f %% of the window\n",
      name, Median(run.frames), Median(run.presents), Median(run.floors),
      Median(run.frames) / Median(run.floors),
      100.0 * run.redrawn / (shot::kWidth * shot::kHeight));
}

}  // namespace

int main(int argc, char** argv) {
  // Options meant for the Google Benchmark programs (./dev bench passes them to all) are ignored.
  const bool counted = argc > 1 && std::strncmp(argv[1], "--", 2) != 0;
  const int count = counted ? std::max(1, std::atoi(argv[1])) : kDefaultFrames;
  shot::SceneRenderer renderer;
  if (!renderer.ok()) {
    std::fprintf(stderr, "title_frames: no title scene on the offscreen driver\n");
    return 1;
  }
  // The child's run comes back through a pipe: frame times, floors, redrawn area.
  int channel[2];
  if (pipe(channel) != 0) return 1;
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    close(channel[0]);
    const Run full = Measure(renderer, false, count);
    bool sent = true;
    for (const std::vector<double>* values : {&full.frames, &full.floors, &full.presents})
      sent = sent && WriteAll(channel[1], values->data(), count * sizeof(double));
    sent = sent && WriteAll(channel[1], &full.redrawn, sizeof(double));
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  const Run tracked = Measure(renderer, true, count);
  Run full;
  for (std::vector<double>* values : {&full.frames, &full.floors, &full.presents}) {
    values->resize(count);
    if (!ReadAll(channel[0], values->data(), count * sizeof(double))) return 1;
  }
  if (!ReadAll(channel[0], &full.redrawn, sizeof(double))) return 1;
  int status = 0;
  waitpid(child, &status, 0);
  std::printf("title-scene frame with present, %d frames at 60 fps:\n", count);
  Report("damage tracking on", tracked);
  Report("full redraw (tracking off)", full);
  if (counted && argc > 2) {
    FILE* data = std::fopen(argv[2], "w");
    if (data == nullptr) return 1;
    std::fprintf(data, "# frame tracked_us full_us\n");
    for (int i = 0; i < count; ++i)
      std::fprintf(data, "%d %.2f %.2f\n", i + 1, tracked.frames[i], full.frames[i]);
    std::fclose(data);
  }
  return 0;
}
