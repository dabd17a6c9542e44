// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/sdl/host_state.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace host {

void ShowMessageBox(const std::string& caption, const std::string& text, int /*type*/) {
  // Type 0, the only one in use, is a plain box with an OK button: what SDL shows by default.
  if (sdl::HasDisplay() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(),
                                                    text.c_str(), sdl::WindowOf(0)) == 0)
    return;
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace host
