// SPDX-License-Identifier: MIT
#include "video_driver.h"

namespace testbed {

void ChooseVideoDriver(Screen) {}

}  // namespace testbed
