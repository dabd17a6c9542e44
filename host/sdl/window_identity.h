// SPDX-License-Identifier: MIT
// How the desktop recognises our window: the class its desktop entry names (StartupWMClass) and
// the icon shown in task bars and window switchers.
#pragma once

#include <SDL2/SDL.h>

namespace host::sdl {

inline constexpr const char* kWindowClass = "zantolo";

// SDL takes the X11 class of its windows from its environment variable when the video subsystem
// starts, so the variable is set only for that moment: the programs we start later do not
// inherit it. A class the user chose stays.
class WindowClassForVideo {
 public:
  WindowClassForVideo();
  ~WindowClassForVideo();
  WindowClassForVideo(const WindowClassForVideo&) = delete;
  WindowClassForVideo& operator=(const WindowClassForVideo&) = delete;

 private:
  bool set_ = false;
};

// The embedded icon, on a freshly created window.
void SetWindowIcon(SDL_Window* window);

}  // namespace host::sdl
