// SPDX-License-Identifier: MIT
#include "host/sdl/display_loss.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace host::sdl {
namespace {

volatile std::sig_atomic_t lost = 0;
std::vector<Window> watched;

void Say(const char* text, size_t length) {
  ssize_t ignored = write(STDERR_FILENO, text, length);
  (void)ignored;
}

// Xlib calls this for every connection that breaks; returning is allowed. What happens next is
// up to the connection's exit handler: ours return too, others end the process.
int OnConnectionLost(Display*) {
  if (lost == 0) {
    constexpr char kText[] = "zantolo: the connection to the display was lost\n";
    Say(kText, sizeof kText - 1);
  }
  lost = 1;
  return 0;
}

// The connection is dead but Xlib carries on (every later call on it fails quietly), so the
// frame loop can end the orderly way.
void CarryOn(Display*, void*) {}

// A request on a window that no longer exists means another client destroyed it; any other
// error is not worth ending the title screen for.
int OnProtocolError(Display*, XErrorEvent* error) {
  const bool aboutOurWindow =
      std::find(watched.begin(), watched.end(), error->resourceid) != watched.end();
  if (aboutOurWindow && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    if (lost == 0) {
      constexpr char kText[] = "zantolo: the window was destroyed by another program\n";
      Say(kText, sizeof kText - 1);
    }
    lost = 1;
  }
  return 0;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void WatchForDisplayLoss() {
  XSetIOErrorHandler(OnConnectionLost);
  XSetErrorHandler(OnProtocolError);
}

void WatchWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  XSetIOErrorExitHandler(info.info.x11.display, CarryOn, nullptr);
  watched.push_back(info.info.x11.window);
}

void ForgetWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return;
  watched.erase(std::remove(watched.begin(), watched.end(), info.info.x11.window), watched.end());
}

bool DisplayWasLost() {
  return lost != 0;
}

void ForgetDisplayLoss() {
  lost = 0;
}

}  // namespace host::sdl
