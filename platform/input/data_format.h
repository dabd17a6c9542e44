// SPDX-License-Identifier: MIT
// A caller's data format, checked once when it is set and kept as the list of bytes to fill.
#pragma once

#include <dinput.h>

#include <optional>
#include <vector>

namespace platform::input {

struct KeySlot {
  DWORD offset;  // byte in the caller's buffer
  int key;       // DirectInput key code
};

struct KeyboardLayout {
  DWORD dataSize = 0;
  std::vector<KeySlot> slots;
};

// The layout a keyboard fills for format, or nothing when the format does not fit a keyboard.
std::optional<KeyboardLayout> LayoutForKeyboard(const DIDATAFORMAT& format);

}  // namespace platform::input
