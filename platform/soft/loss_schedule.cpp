// SPDX-License-Identifier: MIT
#include "soft/loss_schedule.h"

#include <cstdio>
#include <cstdlib>

namespace soft {

// Parses two decimal integers from the environment, so 100:3 gives 100 and 3; an unset variable,
// fewer than two numbers or a non-positive one yields the default schedule.
LossSchedule ScheduledLoss() {
  LossSchedule schedule;
  const char* text = std::getenv("ZANTOLO_TEST_DEVICE_LOSS");
  int after = 0, count = 0;
  if (text == nullptr || std::sscanf(text, "%d:%d", &after, &count) != 2) return schedule;
  if (after <= 0 || count <= 0) return schedule;
  schedule.afterPresentations = after;
  schedule.presentations = count;
  return schedule;
}

}  // namespace soft
