// SPDX-License-Identifier: MIT
#include "soft/frame_pacer.h"

#include <time.h>

#include <cerrno>

#include "soft/adapter.h"

namespace soft {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
// A renderer that really waits never returns twice within much less than a period (a quarter
// leaves room for jitter); a queue of frames in flight may let a few through at the start, so
// only a run of quick returns counts.
constexpr int kQuickRunThatProvesNoWait = 8;
constexpr int64_t QuickInterval(int64_t period) {
  return period * 3 / 4;
}

}  // namespace

int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(int64_t deadline) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline / kNanosecondsPerSecond);
  until.tv_nsec = static_cast<long>(deadline % kNanosecondsPerSecond);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

void FramePacer::Configure(int refreshRate, bool rendererWaits) {
  if (refreshRate <= 0) refreshRate = kDefaultRefreshRate;
  period_ = kNanosecondsPerSecond / refreshRate;
  pacing_ = !rendererWaits;
  quickPresentations_ = 0;
  deadline_ = 0;
  lastReturn_ = 0;
}

void FramePacer::BeforePresent() {
  if (!pacing_) return;
  const int64_t now = MonotonicNanoseconds();
  if (deadline_ == 0) {
    deadline_ = now;
    return;
  }
  deadline_ += period_;
  // A frame that took longer than a whole period restarts the cadence instead of letting a
  // burst of unpaced frames catch up.
  if (deadline_ + period_ < now) deadline_ = now;
  if (deadline_ > now) SleepUntil(deadline_);
}

void FramePacer::AfterPresent() {
  if (pacing_) return;
  const int64_t now = MonotonicNanoseconds();
  const bool quick = lastReturn_ != 0 && now - lastReturn_ < QuickInterval(period_);
  lastReturn_ = now;
  quickPresentations_ = quick ? quickPresentations_ + 1 : 0;
  if (quickPresentations_ >= kQuickRunThatProvesNoWait) {
    pacing_ = true;
    deadline_ = 0;
  }
}

void FramePacer::Skip() {
  deadline_ = 0;
  lastReturn_ = 0;
  quickPresentations_ = 0;
}

}  // namespace soft
