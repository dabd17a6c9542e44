// SPDX-License-Identifier: MIT
// Game controllers through XInput, read in the background: XInput answers whether or not one
// of our windows has the focus. The library is looked up when first needed, newest first, so
// a system without any of them simply has no controllers.
#include "host/host.h"

#include <xinput.h>

#include <array>

namespace host {
namespace {

using GetStateFunction = DWORD(WINAPI*)(DWORD userIndex, XINPUT_STATE* state);

constexpr std::array kLibraries{"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"};
constexpr DWORD kControllers = XUSER_MAX_COUNT;

struct ButtonChoice {
  WORD buttons;
  int choice;
};
constexpr std::array kChoices{
    ButtonChoice{XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START, kGamepadWindowed},
    ButtonChoice{XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y, kGamepadFullScreen},
    ButtonChoice{XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_BACK, kGamepadQuit},
};

GetStateFunction LoadGetState() {
  for (const char* name : kLibraries) {
    HMODULE library = LoadLibraryA(name);
    if (library == nullptr) continue;
    const FARPROC found = GetProcAddress(library, "XInputGetState");
    if (found != nullptr)
      return reinterpret_cast<GetStateFunction>(reinterpret_cast<void (*)()>(found));
    FreeLibrary(library);
  }
  return nullptr;
}

int ChoicesOf(WORD buttons) {
  int choices = 0;
  for (const ButtonChoice& entry : kChoices)
    if ((buttons & entry.buttons) != 0) choices |= entry.choice;
  return choices;
}

}  // namespace

int HeldGamepadChoices() {
  static const GetStateFunction getState = LoadGetState();
  if (getState == nullptr) return 0;
  int choices = 0;
  for (DWORD user = 0; user < kControllers; ++user) {
    XINPUT_STATE state{};
    if (getState(user, &state) == ERROR_SUCCESS) choices |= ChoicesOf(state.Gamepad.wButtons);
  }
  return choices;
}

}  // namespace host
