// SPDX-License-Identifier: MIT
// Game controllers read as the keys they stand for: every attached controller counts, those
// plugged in while we run too, whether or not our window has the focus (like the keyboard).
#include "host/sdl/gamepads.h"
#include "host/host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace host {
namespace {

struct ButtonChoice {
  SDL_GameControllerButton button;
  int choice;
};

constexpr ButtonChoice kButtonChoices[] = {
    {SDL_CONTROLLER_BUTTON_A, kGamepadWindowed},   {SDL_CONTROLLER_BUTTON_START, kGamepadWindowed},
    {SDL_CONTROLLER_BUTTON_X, kGamepadFullScreen}, {SDL_CONTROLLER_BUTTON_Y, kGamepadFullScreen},
    {SDL_CONTROLLER_BUTTON_B, kGamepadQuit},       {SDL_CONTROLLER_BUTTON_BACK, kGamepadQuit},
};

// The controllers we opened; SDL counts opens, so a controller opened elsewhere stays open.
std::vector<SDL_GameController*> controllers;

void CloseUnplugged() {
  std::erase_if(controllers, [](SDL_GameController* controller) {
    if (SDL_GameControllerGetAttached(controller)) return false;
    SDL_GameControllerClose(controller);
    return true;
  });
}

// Every joystick once: asking SDL whether one is a game controller takes tens of microseconds,
// and a joystick that is none would be asked again on every call. Device indices shift as
// joysticks come and go; instance ids never repeat.
std::vector<SDL_JoystickID> examined;

void OpenPluggedIn() {
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (std::find(examined.begin(), examined.end(), id) != examined.end()) continue;
    examined.push_back(id);
    if (!SDL_IsGameController(index)) continue;
    if (SDL_GameController* controller = SDL_GameControllerOpen(index))
      controllers.push_back(controller);
  }
}

int ChoicesOf(SDL_GameController* controller) {
  int choices = 0;
  for (const ButtonChoice& entry : kButtonChoices)
    if (SDL_GameControllerGetButton(controller, entry.button)) choices |= entry.choice;
  return choices;
}

}  // namespace

int HeldGamepadChoices() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return 0;
  // Reads the devices and finds those plugged in or out, whether or not events are pumped.
  SDL_GameControllerUpdate();
  CloseUnplugged();
  OpenPluggedIn();
  int choices = 0;
  for (SDL_GameController* controller : controllers) choices |= ChoicesOf(controller);
  return choices;
}

namespace sdl {

void OpenGamepads() {
  // Without it SDL drops a controller's presses while another program has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The buttons are read as state, never as events: the launcher's event drain only ends on an
  // empty poll, and a stick that drifts would keep it busy, so no controller event is queued.
  for (Uint32 type = SDL_JOYAXISMOTION; type < SDL_FINGERDOWN; ++type)
    SDL_EventState(type, SDL_IGNORE);
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void CloseGamepads() {
  for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
  controllers.clear();
  examined.clear();
}

}  // namespace sdl
}  // namespace host
