// SPDX-License-Identifier: MIT
#include "input/window_check.h"

#include <SDL2/SDL.h>

namespace platform::input {

// Looks up the handle's SDL id, then the window with that id, which must be the very same pointer.
bool IsOpenWindow(HWND window) {
  if (window == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  auto* sdlWindow = reinterpret_cast<SDL_Window*>(window);
  const Uint32 id = SDL_GetWindowID(sdlWindow);
  return id != 0 && SDL_GetWindowFromID(id) == sdlWindow;
}

}  // namespace platform::input
