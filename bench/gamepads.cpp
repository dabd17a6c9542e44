// SPDX-License-Identifier: MIT
// What reading the controllers costs the launcher: it asks several times a pass (before the
// events and after each poll of the drain), each time updating SDL's devices and looking for
// controllers plugged in or out; with none attached, and with two virtual ones.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "host/host.h"
#include "virtual_gamepad.h"

namespace {

void BM_HeldGamepadChoices(benchmark::State& state) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  host::InitHost();
  {
    std::vector<std::unique_ptr<testsupport::VirtualGamepad>> pads;
    for (int i = 0; i < state.range(0); ++i)
      pads.push_back(std::make_unique<testsupport::VirtualGamepad>());
    for (auto _ : state) benchmark::DoNotOptimize(host::HeldGamepadChoices());
  }
  host::EndHost();
}
BENCHMARK(BM_HeldGamepadChoices)->Arg(0)->Arg(2);

}  // namespace
