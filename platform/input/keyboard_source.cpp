// SPDX-License-Identifier: MIT
#include "input/keyboard_source.h"

#include "input/recent_keyboard_source.h"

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

// The X server's keymap, one round trip a pass.
std::unique_ptr<KeyboardSource> OpenX11KeyboardOnce(const char* displayName) {
  auto source = OpenX11KeyboardSource(displayName);
  if (!source) return nullptr;
  return std::make_unique<RecentKeyboardSource>(std::move(source));
}

}  // namespace

std::unique_ptr<KeyboardSource> OpenKeyboardSource(HWND window) {
  if (window == nullptr) {
    if (auto source = OpenX11KeyboardOnce(nullptr)) return source;
    return OpenSdlKeyboardSource();
  }
  const std::string display = X11DisplayOf(window);
  if (!display.empty())
    if (auto source = OpenX11KeyboardOnce(display.c_str())) return source;
  return OpenSdlKeyboardSource();
}

}  // namespace platform::input
