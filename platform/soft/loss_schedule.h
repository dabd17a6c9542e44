// SPDX-License-Identifier: MIT
// A test hook for whole-program tests: ZANTOLO_TEST_DEVICE_LOSS="AFTER:COUNT" makes every device
// this platform creates lose itself after AFTER presentations, for COUNT presentations, as if
// the display had been taken away. Unset (the normal case), nothing is ever scheduled.
#pragma once

namespace soft {

struct LossSchedule {
  int afterPresentations = 0;  // 0: no loss scheduled
  int presentations = 0;
};

// Read once per device, at its creation.
LossSchedule ScheduledLoss();

}  // namespace soft
