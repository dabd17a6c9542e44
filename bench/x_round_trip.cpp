// SPDX-License-Identifier: MIT
// What one round trip to the X server costs the client, in CPU time: the present's XSync after
// its put and the keyboard's XQueryKeymap are one each a frame. Warm (back to back) and as a
// frame meets them, after the pacer has slept for most of a 60 Hz period. Needs $DISPLAY.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <time.h>

namespace {

constexpr long kFrameSleepNs = 16'000'000;

class Connection {
 public:
  Connection() : display_(XOpenDisplay(nullptr)) {}
  ~Connection() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* get() const { return display_; }

 private:
  Display* display_;
};

void QueryKeymap(Display* display) {
  char keymap[32];
  XQueryKeymap(display, keymap);
  benchmark::DoNotOptimize(keymap);
}

void BM_XSync(benchmark::State& state) {
  const Connection x;
  if (x.get() == nullptr) return state.SkipWithError("no X display");
  for (auto _ : state) XSync(x.get(), False);
}

void BM_XQueryKeymap(benchmark::State& state) {
  const Connection x;
  if (x.get() == nullptr) return state.SkipWithError("no X display");
  for (auto _ : state) QueryKeymap(x.get());
}

void BM_XQueryKeymapAfterAFrameSleep(benchmark::State& state) {
  const Connection x;
  if (x.get() == nullptr) return state.SkipWithError("no X display");
  const timespec frame{0, kFrameSleepNs};
  for (auto _ : state) {
    state.PauseTiming();
    nanosleep(&frame, nullptr);
    state.ResumeTiming();
    QueryKeymap(x.get());
  }
}

BENCHMARK(BM_XSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XQueryKeymap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XQueryKeymapAfterAFrameSleep)->Unit(benchmark::kMicrosecond)->Iterations(120);

}  // namespace
