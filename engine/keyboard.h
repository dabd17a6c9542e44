// SPDX-License-Identifier: MIT
// The system keyboard through DirectInput 8, read in the background: whether a key (by its
// DirectInput key code) is held at the moment of asking.
#pragma once

#include <windows.h>

#include <cstdint>

namespace engine {

constexpr int32_t kAnyKey = -1;

// Results of OpenKeyboard.
constexpr int32_t kKeyboardOpen = 1;
constexpr int32_t kKeyboardAcquireFailed = 2;
constexpr int32_t kKeyboardCooperationFailed = 3;
constexpr int32_t kKeyboardFormatFailed = 4;
constexpr int32_t kKeyboardCreateFailed = 5;

// Opens the system keyboard, non-exclusive and in the background, for the top-level window.
int32_t OpenKeyboard(HWND window);

// 1 while key (0…255, or kAnyKey) is down, else 0; also 0 when the keyboard cannot be read and
// for any key outside −1…255. Reads the keyboard afresh on every call.
int32_t IsKeyHeld(int32_t key);

}  // namespace engine
