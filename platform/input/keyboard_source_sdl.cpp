// SPDX-License-Identifier: MIT
#include "input/key_codes.h"
#include "input/keyboard_source.h"

#include <SDL2/SDL.h>

namespace platform::input {
namespace {

// SDL only knows the keys pressed while one of its windows has the focus.
class SdlKeyboardSource final : public KeyboardSource {
 public:
  bool Read(KeyStates& keys) override {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    keys.fill(0);
    for (int scancode = 0; scancode < count; ++scancode) {
      if (!state[scancode]) continue;
      const int dik = DikFromSdlScancode(scancode);
      if (dik != 0) keys[dik] = kKeyDown;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<KeyboardSource> OpenSdlKeyboardSource() {
  return std::make_unique<SdlKeyboardSource>();
}

}  // namespace platform::input
