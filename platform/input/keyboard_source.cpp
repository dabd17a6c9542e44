#include "input/keyboard_source.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <string>

namespace platform::input {
namespace {

// The X display the window was opened on, empty when it is not an X11 window.
std::string X11DisplayOf(HWND window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(reinterpret_cast<SDL_Window*>(window), &info)) return {};
  if (info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) return {};
  return DisplayString(info.info.x11.display);
}

}  // namespace

std::unique_ptr<KeyboardSource> OpenKeyboardSource(HWND window) {
  if (window == nullptr) {
    if (auto source = OpenX11KeyboardSource(nullptr)) return source;
    return OpenSdlKeyboardSource();
  }
  const std::string display = X11DisplayOf(window);
  if (!display.empty())
    if (auto source = OpenX11KeyboardSource(display.c_str())) return source;
  return OpenSdlKeyboardSource();
}

}  // namespace platform::input
