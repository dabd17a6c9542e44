// SPDX-License-Identifier: MIT
// Losing the display — the X server ended, our connection or our window killed by another
// client — is a way out like any other: noticed, reported by PollWindowEvent as a close request,
// and answered by the launcher's stop step, never by Xlib's exit.
#pragma once

#include <SDL2/SDL.h>

namespace host::sdl {

// Installs the process-wide X error handlers; after SDL's video is up. Elsewhere than on X11
// there is nothing to watch.
void WatchForDisplayLoss();
// Also watches window: its connection survives being lost, and errors about it count as its loss.
void WatchWindow(SDL_Window* window);
void ForgetWindow(SDL_Window* window);
// True once the display or one of our windows was lost, until ForgetDisplayLoss.
bool DisplayWasLost();
void ForgetDisplayLoss();

}  // namespace host::sdl
