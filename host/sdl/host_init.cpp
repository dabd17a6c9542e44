// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/sdl/display_loss.h"
#include "host/sdl/gamepads.h"
#include "host/sdl/host_state.h"
#include "host/sdl/quit_signals.h"
#include "host/sdl/window_identity.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

namespace host {
namespace {

bool initialised = false;
int initResult = 0;

// SDL drivers that draw into memory only: nobody can see a window there.
bool IsInvisibleDriver(const char* driver) {
  return driver != nullptr &&
         (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
          std::strcmp(driver, "evdev") == 0);
}

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// An invisible driver counts only when the user asked for it by name (the headless tools do).
bool OpenDisplay() {
  const bool driverChosen = EnvironmentSet("SDL_VIDEODRIVER");
  if (!driverChosen && !EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY"))
    return false;
  {
    const sdl::WindowClassForVideo windowClass;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  if (!driverChosen && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

// Tests look at what the stop step left behind while the launcher is provably still running:
// ZANTOLO_TEST_END_DELAY_MS holds the end step back that long.
void DelayEndForTests() {
  const char* text = std::getenv("ZANTOLO_TEST_END_DELAY_MS");
  if (text == nullptr) return;
  const int delayMs = std::atoi(text);
  if (delayMs > 0) SDL_Delay(static_cast<Uint32>(delayMs));
}

}  // namespace

int InitHost() {
  if (initialised) return initResult;
  // Our own handlers cover SIGHUP as well and reach PollWindowEvent the same way.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl::InstallQuitSignals();
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  sdl::OpenGamepads();
  const bool display = OpenDisplay();
  if (display) sdl::WatchForDisplayLoss();
  sdl::SetHasDisplay(display);
  initialised = true;
  initResult = display ? 1 : 0;
  return initResult;
}

void EndHost() {
  DelayEndForTests();
  sdl::CloseRenderSurface();
  const bool lost = sdl::DisplayWasLost();
  if (lost)
    sdl::AbandonAllWindows();
  else
    sdl::DestroyAllWindows();
  sdl::FreeAllImages();
  sdl::CloseGamepads();
  if (!initialised) return;
  // SDL's own end would take the windows down the same waiting way; the process ends anyway.
  if (!lost) SDL_Quit();
  sdl::SetHasDisplay(false);
  // The handlers stay to the very end: a second Ctrl-C during shutdown must not cut it short.
  sdl::ForgetQuitRequest();
  sdl::ForgetDisplayLoss();
  initialised = false;
  initResult = 0;
}

}  // namespace host
