// SPDX-License-Identifier: MIT
#pragma once

#include <SDL2/SDL.h>

namespace host::sdl {

// Tells the window manager that the window keeps its size and has no minimise or maximise box;
// only X11 lets a client say so, elsewhere this does nothing.
void FixWindowFrame(SDL_Window* window, int width, int height);

}  // namespace host::sdl
