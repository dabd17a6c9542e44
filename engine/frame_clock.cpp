#include "engine/frame_clock.h"

#include <windows.h>

namespace engine {
namespace {

constexpr float kClockUnitSeconds = 1e-7f;
constexpr ULONG kOneMillisecond = 10000;  // in the timer's 100-nanosecond units

bool NtSucceeded(NTSTATUS status) {
  return status >= 0;
}

}  // namespace

uint64_t ReadFrameClock() {
  ULONGLONG now = 0;
  QueryInterruptTime(&now);
  return now;
}

float SecondsBetween(uint64_t earlier, uint64_t later) {
  // A 64-bit difference times a float is exact in double for any realistic frame.
  const uint64_t ticks = later - earlier;
  return static_cast<float>(static_cast<double>(ticks) * static_cast<double>(kClockUnitSeconds));
}

uint32_t RequestMillisecondTimer() {
  // The "maximum" resolution is the coarsest interval, the "minimum" the finest.
  ULONG coarsest = 0, finest = 0, current = 0;
  if (!NtSucceeded(NtQueryTimerResolution(&coarsest, &finest, &current))) return 0;
  ULONG request = kOneMillisecond;
  if (request > coarsest) {
    request = coarsest;
  } else if (request < finest) {
    request = finest;
  }
  ULONG granted = 0;
  if (!NtSucceeded(NtSetTimerResolution(request, TRUE, &granted))) return 0;
  return granted;
}

}  // namespace engine
