// SPDX-License-Identifier: MIT
// The user calls the launcher makes on its windows, on the SDL host's windows.
#include <windows.h>

#include <SDL2/SDL.h>

#include "host/sdl/host_state.h"

// Our windows are all top-level.
HWND WINAPI GetParent(HWND /*window*/) {
  return nullptr;
}

// The window is shown as it is; an animation would only delay the title screen.
BOOL WINAPI AnimateWindow(HWND window, DWORD /*milliseconds*/, DWORD flags) {
  if (!host::sdl::IsHostWindow(window)) return FALSE;
  auto* sdlWindow = reinterpret_cast<SDL_Window*>(window);
  if (flags & AW_HIDE)
    SDL_HideWindow(sdlWindow);
  else
    SDL_ShowWindow(sdlWindow);
  return TRUE;
}
