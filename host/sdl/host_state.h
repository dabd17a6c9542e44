// SPDX-License-Identifier: MIT
// What the parts of the toolkit share: whether there is a display, and the end-step hooks.
#pragma once

#include <SDL2/SDL.h>
#include <windows.h>

namespace host::sdl {

// True after InitHost found a display that can show windows.
bool HasDisplay();
void SetHasDisplay(bool hasDisplay);

// The window with this number, or nullptr.
SDL_Window* WindowOf(int number);
// Whether window is the handle of one of our open windows.
bool IsHostWindow(HWND window);
void DestroyAllWindows();
// Forgets the windows without a word to the display: after it was lost, SDL would wait for
// answers from the server that never come.
void AbandonAllWindows();
void FreeAllImages();
void CloseRenderSurface();

}  // namespace host::sdl
