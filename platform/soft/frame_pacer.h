// SPDX-License-Identifier: MIT
// Keeps presentation at the display's refresh rate where the renderer cannot wait for the
// vertical retrace itself (virtual displays, the software renderer, the offscreen driver): it
// watches how far apart presentations return and, once the renderer is seen not to wait, sleeps
// to a deadline one refresh period after the previous one.
#pragma once

#include <cstdint>

namespace soft {

class FramePacer {
 public:
  // rendererWaits: the renderer claims to synchronise with the retrace (it is then measured).
  void Configure(int refreshRate, bool rendererWaits);

  // Around each presentation that should wait for the retrace.
  void BeforePresent();
  void AfterPresent();
  // A presentation that must not wait: forget the cadence so the next wait starts afresh.
  void Skip();

  bool IsPacing() const { return pacing_; }
  int64_t Period() const { return period_; }

 private:
  int64_t period_ = 0;  // nanoseconds
  bool pacing_ = true;
  int quickPresentations_ = 0;
  int64_t deadline_ = 0;
  int64_t lastReturn_ = 0;
};

// The monotonic clock in nanoseconds, and an absolute sleep on it.
int64_t MonotonicNanoseconds();
void SleepUntil(int64_t deadline);

}  // namespace soft
