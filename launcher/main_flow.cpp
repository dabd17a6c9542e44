#include "launcher/main_flow.h"

#include <windows.h>
#include <dinput.h>

#include <string_view>

#include "assets/texts.h"
#include "engine/engine.h"
#include "launcher/title_scene.h"

namespace launcher {
namespace {

constexpr int kWindow = 0;
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 504;
constexpr int kEventWaitMs = 1;
constexpr DWORD kOpeningAnimationMs = 300;

enum class Exit { kNone, kLaunch, kQuit, kFailure, kDisplayLost };

// The user's ways out end with 0; a window that could not be opened or a display lost, with 1.
constexpr int kExitChosen = 0;
constexpr int kExitFailed = 1;

// Keys 1 and 2 (and their keypad twins, and the controllers' buttons for them) are tested
// before the window's events, so a launch wins over a pending close request or Escape in the
// same pass. Empty parameters are a choice too: no choice is a null pointer.
const std::string* ChosenParameters(const LaunchSettings& settings) {
  const int buttons = host::HeldGamepadChoices();
  if (engine::IsKeyHeld(DIK_1) || engine::IsKeyHeld(DIK_NUMPAD1) ||
      (buttons & host::kGamepadWindowed))
    return &settings.windowedParameters;
  if (engine::IsKeyHeld(DIK_2) || engine::IsKeyHeld(DIK_NUMPAD2) ||
      (buttons & host::kGamepadFullScreen))
    return &settings.fullScreenParameters;
  return nullptr;
}

// Drains the window's events; Escape (or a quit button) is looked at after every poll, the last
// empty one included.
bool QuitRequested(LauncherState& state) {
  do {
    state.lastEvent = host::PollWindowEvent(kEventWaitMs);
    if (state.lastEvent == host::kCloseRequested || engine::IsKeyHeld(DIK_ESCAPE) ||
        (host::HeldGamepadChoices() & host::kGamepadQuit))
      return true;
  } while (state.lastEvent != 0);
  return false;
}

void DrawFrame() {
  engine::BeginFrame();
  DrawTitleScene();
  engine::EndFrame();
  engine::PresentFrame();
}

// Runs passes until the user's choice; the emulator's parameters when a launch key decided.
Exit RunFrameLoop(LauncherState& state, const std::string*& chosen) {
  for (;;) {
    chosen = ChosenParameters(state.settings);
    if (chosen != nullptr) return Exit::kLaunch;
    if (QuitRequested(state)) return host::DisplayLost() ? Exit::kDisplayLost : Exit::kQuit;
    DrawFrame();
  }
}

Exit StartUp(LauncherState& state) {
  GetModuleHandleA(nullptr);
  host::InitHost();
  if (!state.settings.playerProgram.empty()) {
    state.player = host::StartProgram(state.settings.playerProgram, state.settings.playerParameters,
                                      std::string(assets::kWorkingDirectory),
                                      host::kStartHidden | host::kStartKeepHandle);
  }
  host::OpenHostWindow(kWindow, 0, 0, kWindowWidth, kWindowHeight,
                       std::string(assets::kWindowTitle),
                       host::kWindowTitleBar | host::kWindowSystemMenu | host::kWindowCentred);
  // The surface is only a gate: nothing is drawn through it, but without it there is no frame.
  if (!host::OpenRenderSurface(host::WindowHandle(kWindow), 0, 0, kWindowWidth, kWindowHeight, 1, 0,
                               0, 1)) {
    return Exit::kFailure;
  }
  engine::OpenGraphics(host::WindowHandle(kWindow));
  BuildTitleScene();
  AnimateWindow(host::WindowHandle(kWindow), kOpeningAnimationMs, AW_CENTER);
  host::SetWindowHidden(kWindow, 0);
  return Exit::kNone;
}

void TakeExit(Exit exit, const std::string* chosen, LauncherState& state) {
  // The music stops first on every way out.
  host::StopProgram(state.player);
  state.player = 0;
  if (exit == Exit::kLaunch) {
    state.emulatorParameters = *chosen;
    if (!state.settings.emulatorProgram.empty()) {
      host::StartProgram(state.settings.emulatorProgram, state.emulatorParameters,
                         std::string(assets::kWorkingDirectory), 0);
    }
  } else if (exit == Exit::kFailure) {
    host::ShowMessageBox(std::string(assets::kErrorCaption), std::string(assets::kErrorText), 0);
  }
}

}  // namespace

int RunLauncher(const LaunchSettings& settings) {
  LauncherState state;
  state.settings = settings;
  const std::string* chosen = nullptr;
  Exit exit = StartUp(state);
  if (exit == Exit::kNone) exit = RunFrameLoop(state, chosen);
  TakeExit(exit, chosen, state);
  host::EndHost();
  return exit == Exit::kFailure || exit == Exit::kDisplayLost ? kExitFailed : kExitChosen;
}

}  // namespace launcher
