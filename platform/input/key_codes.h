// SPDX-License-Identifier: MIT
// Key positions from the X server and from SDL, translated to DirectInput key codes.
#pragma once

namespace platform::input {

// DirectInput key codes run from 0 to 255.
inline constexpr int kKeyCodeCount = 256;

// The DirectInput key code of a Linux input-event key code (an X keycode less 8), 0 for none.
int DikFromEvdev(int evdevCode);
// The DirectInput key code of an SDL scancode (a USB HID usage), 0 for none.
int DikFromSdlScancode(int scancode);

}  // namespace platform::input
