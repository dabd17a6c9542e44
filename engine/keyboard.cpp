// SPDX-License-Identifier: MIT
#include "engine/keyboard.h"

#include <dinput.h>

#include <algorithm>

#include "engine/engine_state.h"

namespace engine {
namespace {

// Opens the system keyboard through DirectInput and answers whether a key is down. OpenKeyboard
// leaves an acquired device in EngineState, and IsKeyHeld refreshes the shared key buffer from it
// before looking at a byte.
constexpr int32_t kHighestKey = 255;

// A half-opened keyboard is given back: the engine either has a usable one or none.
int32_t GiveBack(EngineState& state, int32_t code) {
  state.keyboardDevice->Release();
  state.keyboardDevice = nullptr;
  return code;
}

// The buffer must be exactly as large as the data format set in OpenKeyboard, one byte for each of
// 256 keys, or the read fails.
bool ReadKeyboard(EngineState& state) {
  return SUCCEEDED(state.keyboardDevice->GetDeviceState(
      static_cast<DWORD>(state.keyboardState.size()), state.keyboardState.data()));
}

}  // namespace

int32_t OpenKeyboard(HWND window) {
  EngineState& state = Engine();
  if (state.keyboardDevice) return kKeyboardOpen;
  IDirectInputDevice8* keyboard = nullptr;
  if (!state.directInput ||
      FAILED(state.directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr)) || !keyboard) {
    return kKeyboardCreateFailed;
  }
  // Stored before it is configured, because GiveBack releases the device through the state.
  state.keyboardDevice = keyboard;
  if (FAILED(keyboard->SetDataFormat(&c_dfDIKeyboard))) {
    return GiveBack(state, kKeyboardFormatFailed);
  }
  if (FAILED(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND))) {
    return GiveBack(state, kKeyboardCooperationFailed);
  }
  // Acquiring comes last: DirectInput refuses a new data format or cooperative level on an
  // acquired device.
  if (FAILED(keyboard->Acquire())) return GiveBack(state, kKeyboardAcquireFailed);
  return kKeyboardOpen;
}

int32_t IsKeyHeld(int32_t key) {
  EngineState& state = Engine();
  // This range check keeps the index below within the buffer; kAnyKey passes it and is handled
  // before the indexing.
  if (key < kAnyKey || key > kHighestKey) return 0;
  if (!state.keyboardDevice || !ReadKeyboard(state)) return 0;
  if (key == kAnyKey) {
    const auto& keys = state.keyboardState;
    return std::any_of(keys.begin(), keys.end(), [](uint8_t byte) { return byte != 0; }) ? 1 : 0;
  }
  return state.keyboardState[static_cast<size_t>(key)] != 0 ? 1 : 0;
}

}  // namespace engine
