#include "host/host.h"
#include "host/sdl/host_state.h"
#include "host/sdl/quit_signals.h"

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
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!driverChosen && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

}  // namespace

int InitHost() {
  if (initialised) return initResult;
  // Our own handlers cover SIGHUP as well and reach PollWindowEvent the same way.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl::InstallQuitSignals();
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  const bool display = OpenDisplay();
  sdl::SetHasDisplay(display);
  initialised = true;
  initResult = display ? 1 : 0;
  return initResult;
}

void EndHost() {
  sdl::CloseRenderSurface();
  sdl::DestroyAllWindows();
  sdl::FreeAllImages();
  if (!initialised) return;
  SDL_Quit();
  sdl::SetHasDisplay(false);
  sdl::RestoreQuitSignals();
  initialised = false;
  initResult = 0;
}

}  // namespace host
