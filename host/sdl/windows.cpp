// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/sdl/display_loss.h"
#include "host/sdl/host_state.h"
#include "host/sdl/window_frame.h"
#include "host/sdl/window_identity.h"

#include <SDL2/SDL.h>

#include <map>

namespace host {
namespace {

// The table of open windows by number. Every entry is a window SDL created; a failed creation adds
// none.
std::map<int, SDL_Window*>& Windows() {
  static std::map<int, SDL_Window*> windows;
  return windows;
}

// Compares pointer values only and never follows the handle, so a stale or foreign one just fails
// to match.
bool IsOurWindow(HWND window) {
  for (const auto& [number, sdlWindow] : Windows())
    if (reinterpret_cast<HWND>(sdlWindow) == window) return true;
  return false;
}

void CloseWindow(int number) {
  const auto found = Windows().find(number);
  if (found == Windows().end()) return;
  // Forgotten while the pointer is still good; the table entry goes last because found supplies
  // the pointer to both calls.
  sdl::ForgetWindow(found->second);
  SDL_DestroyWindow(found->second);
  Windows().erase(found);
}

}  // namespace

int OpenHostWindow(int number, int x, int y, int innerWidth, int innerHeight,
                   const std::string& title, int flags) {
  if (!sdl::HasDisplay() || number < 0 || innerWidth <= 0 || innerHeight <= 0) return 0;
  // A number names one window, so opening it again replaces the old one. Refused arguments return
  // before this and leave the old window open; if SDL_CreateWindow fails below, the number has no
  // window.
  CloseWindow(number);
  const bool centred = (flags & kWindowCentred) != 0;
  const int left = centred ? SDL_WINDOWPOS_CENTERED : x;
  const int top = centred ? SDL_WINDOWPOS_CENTERED : y;
  Uint32 style = SDL_WINDOW_SHOWN;
  if ((flags & kWindowTitleBar) == 0) style |= SDL_WINDOW_BORDERLESS;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), left, top, innerWidth, innerHeight, style);
  if (window == nullptr) return 0;
  sdl::SetWindowIcon(window);
  sdl::FixWindowFrame(window, innerWidth, innerHeight);
  sdl::WatchWindow(window);
  Windows()[number] = window;
  return 1;
}

HWND WindowHandle(int number) {
  return reinterpret_cast<HWND>(sdl::WindowOf(number));
}

void SetWindowHidden(int number, int hidden) {
  SDL_Window* window = sdl::WindowOf(number);
  if (window == nullptr) return;
  if (hidden != 0) {
    SDL_HideWindow(window);
    return;
  }
  SDL_ShowWindow(window);
  // Showing a window does not undo a minimised or maximised state, so that is reset separately.
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
    SDL_RestoreWindow(window);
}

SDL_Window* sdl::WindowOf(int number) {
  // Uses find, as operator[] would add a null entry for an unknown number.
  const auto found = Windows().find(number);
  return found != Windows().end() ? found->second : nullptr;
}

bool sdl::IsHostWindow(HWND window) {
  return window != nullptr && IsOurWindow(window);
}

void sdl::DestroyAllWindows() {
  for (const auto& [number, window] : Windows()) {
    sdl::ForgetWindow(window);
    SDL_DestroyWindow(window);
  }
  // Cleared after the loop, since erasing entries inside it would invalidate the iterator.
  Windows().clear();
}

// Empties the table like DestroyAllWindows but makes no SDL_DestroyWindow call; the numbers are
// free again afterwards.
void sdl::AbandonAllWindows() {
  for (const auto& [number, window] : Windows()) sdl::ForgetWindow(window);
  Windows().clear();
}

}  // namespace host
