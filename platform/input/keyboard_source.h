// SPDX-License-Identifier: MIT
// Where the keyboard's up/down state comes from: the X server when the window lives on one
// (it answers for the whole keyboard, focused or not), else SDL's own key state (focus only).
#pragma once

#include "input/key_codes.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>

namespace platform::input {

// One byte per DirectInput key code, 0x80 while the key is down.
using KeyStates = std::array<uint8_t, kKeyCodeCount>;
constexpr uint8_t kKeyDown = 0x80;

class KeyboardSource {
 public:
  virtual ~KeyboardSource() = default;
  // The state of every key now; false when the keyboard can no longer be read.
  virtual bool Read(KeyStates& keys) = 0;
};

// A source for the display the window lives on; window may be null (the default display).
std::unique_ptr<KeyboardSource> OpenKeyboardSource(HWND window);

std::unique_ptr<KeyboardSource> OpenX11KeyboardSource(const char* displayName);
std::unique_ptr<KeyboardSource> OpenSdlKeyboardSource();

}  // namespace platform::input
