// SPDX-License-Identifier: MIT
// The NT timer-resolution calls, answered from what Linux really offers: its high-resolution
// timers wake sleepers at the finest resolution whatever is asked, while the scheduler tick
// (the coarse clocks' resolution) is the coarsest. A request is kept and reported back, as the
// system would, so the caller sees what it was granted.
#include <windows.h>

#include "platform/ntdll/timer_resolution.h"

#include <time.h>

#include <algorithm>
#include <mutex>

namespace {

constexpr NTSTATUS kStatusSuccess = 0;
constexpr NTSTATUS kStatusTimerResolutionNotSet = static_cast<NTSTATUS>(0xC0000245);
constexpr long kNanosecondsPerTick = 100;

ULONG ResolutionOf(clockid_t clock) {
  timespec resolution{};
  if (clock_getres(clock, &resolution) != 0) return 1;
  const long long nanoseconds = resolution.tv_sec * 1'000'000'000LL + resolution.tv_nsec;
  // Round up: a resolution finer than one tick is reported as one tick.
  return static_cast<ULONG>(
      std::max(1LL, (nanoseconds + kNanosecondsPerTick - 1) / kNanosecondsPerTick));
}

struct TimerResolution {
  std::mutex mutex;
  ULONG finest = ResolutionOf(CLOCK_MONOTONIC);
  ULONG coarsest = std::max(finest, ResolutionOf(CLOCK_MONOTONIC_COARSE));
  ULONG requested = 0;  // 0: no request outstanding

  ULONG Current() const { return requested != 0 ? requested : finest; }
};

TimerResolution& Timer() {
  static TimerResolution timer;
  return timer;
}

}  // namespace

NTSTATUS NTAPI NtQueryTimerResolution(PULONG maximumResolution, PULONG minimumResolution,
                                      PULONG currentResolution) {
  TimerResolution& timer = Timer();
  std::lock_guard lock(timer.mutex);
  // NT's "maximum" resolution is the coarsest interval, its "minimum" the finest.
  if (maximumResolution != nullptr) *maximumResolution = timer.coarsest;
  if (minimumResolution != nullptr) *minimumResolution = timer.finest;
  if (currentResolution != nullptr) *currentResolution = timer.Current();
  return kStatusSuccess;
}

NTSTATUS NTAPI NtSetTimerResolution(ULONG desiredResolution, BOOLEAN setResolution,
                                    PULONG currentResolution) {
  TimerResolution& timer = Timer();
  std::lock_guard lock(timer.mutex);
  NTSTATUS status = kStatusSuccess;
  if (setResolution) {
    timer.requested = std::clamp(desiredResolution, timer.finest, timer.coarsest);
  } else if (timer.requested == 0) {
    status = kStatusTimerResolutionNotSet;
  } else {
    timer.requested = 0;
  }
  if (currentResolution != nullptr) *currentResolution = timer.Current();
  return status;
}
