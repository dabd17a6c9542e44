// SPDX-License-Identifier: MIT
// Where a testbed window goes: on Linux, SDL's offscreen driver (a real window to render into
// without any display) or the X display; on Windows there is always a desktop (under Wine, its X
// display), so nothing needs choosing.
#pragma once

namespace testbed {

enum class Screen {
  kHeadless,               // offscreen, unless a video driver was chosen by the caller's caller
  kDisplayWhenThereIsOne,  // the X display when DISPLAY names one, offscreen otherwise
};

void ChooseVideoDriver(Screen screen);

}  // namespace testbed
