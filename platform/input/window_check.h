// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

namespace platform::input {

// Whether window names an open SDL window (on Linux a window handle is the SDL_Window itself).
bool IsOpenWindow(HWND window);

}  // namespace platform::input
