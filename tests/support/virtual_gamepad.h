// SPDX-License-Identifier: MIT
// A game controller that exists only in this process (SDL's virtual joystick, no hardware):
// plugged in when made, unplugged when destroyed; its buttons are held by their controller
// names, whatever joystick buttons SDL's mapping puts them on.
#pragma once

#include <SDL.h>

#include <array>

namespace testsupport {

class VirtualGamepad {
 public:
  // Needs SDL's joystick subsystem (the host's InitHost brings it up).
  VirtualGamepad() {
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "virtual gamepad";
    const int index = SDL_JoystickAttachVirtualEx(&description);
    if (index < 0) return;
    joystick_ = SDL_JoystickOpen(index);
    if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
      for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        binds_[button] = SDL_GameControllerGetBindForButton(
            controller, static_cast<SDL_GameControllerButton>(button));
      SDL_GameControllerClose(controller);
    }
  }
  ~VirtualGamepad() { Unplug(); }
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  bool ok() const { return joystick_ != nullptr; }
  SDL_JoystickID id() const { return joystick_ ? SDL_JoystickInstanceID(joystick_) : -1; }

  // False when SDL's mapping gives the button no joystick button of its own.
  bool Hold(SDL_GameControllerButton button, bool held = true) {
    const SDL_GameControllerButtonBind& bind = binds_[button];
    if (!joystick_ || bind.bindType != SDL_CONTROLLER_BINDTYPE_BUTTON) return false;
    return SDL_JoystickSetVirtualButton(joystick_, bind.value.button, held ? 1 : 0) == 0;
  }
  bool Release(SDL_GameControllerButton button) { return Hold(button, false); }
  void MoveAxis(int axis, Sint16 value) {
    if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }

  void Unplug() {
    if (!joystick_) return;
    const SDL_JoystickID mine = id();
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    // Device indices shift as joysticks come and go; the instance id does not.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) != mine) continue;
      SDL_JoystickDetachVirtual(index);
      return;
    }
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  std::array<SDL_GameControllerButtonBind, SDL_CONTROLLER_BUTTON_MAX> binds_{};
};

}  // namespace testsupport
