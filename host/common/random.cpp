// SPDX-License-Identifier: MIT
#include "host/host.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace host {
namespace {

// The engine is fully specified by the standard, so a seed gives the same numbers everywhere;
// the reduction to a range is ours for the same reason (distributions differ between libraries).
struct RandomSource {
  std::mt19937 engine;
  bool seeded = false;
};

RandomSource& Source() {
  static RandomSource source;
  return source;
}

uint32_t ClockSeed() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count() ^
                     std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(static_cast<uint64_t>(ticks) >> 32);
}

}  // namespace

void SeedRandom(uint32_t seed) {
  Source().engine.seed(seed);
  Source().seeded = true;
}

int RandomInt(int max) {
  if (max <= 0) return 0;
  if (!Source().seeded) SeedRandom(ClockSeed());
  const uint64_t range = static_cast<uint64_t>(max) + 1;
  const uint64_t draws = uint64_t{1} << 32;
  // Only whole copies of the range are accepted, so every result is equally likely.
  const uint64_t limit = draws - draws % range;
  uint64_t draw;
  do {
    draw = Source().engine();
  } while (draw >= limit);
  return static_cast<int>(draw % range);
}

}  // namespace host
