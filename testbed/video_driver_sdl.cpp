// SPDX-License-Identifier: MIT
#include <cstdlib>

#include "video_driver.h"

namespace testbed {

// Settles SDL's video driver through the environment, where one already set wins over either
// screen choice.
void ChooseVideoDriver(Screen screen) {
  if (std::getenv("SDL_VIDEODRIVER")) return;
  if (screen == Screen::kDisplayWhenThereIsOne && std::getenv("DISPLAY")) return;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

}  // namespace testbed
