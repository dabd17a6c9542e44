/*
 * Sets SDL_VIDEODRIVER only when it is absent; even an empty value is kept.
 */
#include <cstdlib>

#include "headless_display.h"

namespace shot {

void PrepareHeadlessDisplay() {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

}  // namespace shot
