// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/sdl/display_loss.h"
#include "host/sdl/quit_signals.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace host {
namespace {

// A signal cannot wake SDL's wait, so long waits are taken in slices and the request is
// looked at between them.
constexpr int kWaitSliceMs = 20;

// A lost display or a quit signal answers every poll as the close box would.
bool MustClose() {
  return sdl::QuitSignalled() || sdl::DisplayWasLost();
}

bool IsCloseRequest(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return true;
  return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
}

int EventCode(const SDL_Event& event) {
  return IsCloseRequest(event) ? kCloseRequested : static_cast<int>(event.type);
}

}  // namespace

int PollWindowEvent(int timeoutMs) {
  if (MustClose()) return kCloseRequested;
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return 0;
  SDL_Event event;
  if (timeoutMs == 0) return SDL_PollEvent(&event) ? EventCode(event) : 0;
  const bool forever = timeoutMs < 0;
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(forever ? 0 : timeoutMs);
  for (;;) {
    int slice = kWaitSliceMs;
    if (!forever) {
      const Uint64 now = SDL_GetTicks64();
      if (now >= deadline) return 0;
      slice = static_cast<int>(std::min<Uint64>(deadline - now, kWaitSliceMs));
    }
    if (SDL_WaitEventTimeout(&event, slice))
      return MustClose() ? kCloseRequested : EventCode(event);
    if (MustClose()) return kCloseRequested;
  }
}

int DisplayLost() {
  return sdl::DisplayWasLost() ? 1 : 0;
}

}  // namespace host
