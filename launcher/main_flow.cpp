// SPDX-License-Identifier: MIT
#include "launcher/main_flow.h"

#include <windows.h>
#include <dinput.h>

#include <iostream>
#include <string_view>

#include "assets/texts.h"
#include "engine/engine.h"
#include "launcher/printable_text.h"
#include "launcher/title_scene.h"

namespace launcher {
namespace {

constexpr int kWindow = 0;
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 504;
constexpr int kEventWaitMs = 1;
constexpr DWORD kOpeningAnimationMs = 300;

enum class Exit { kNone, kLaunch, kQuit, kFailure, kDisplayLost };

// The user's ways out end with 0; a window that could not be opened, a display lost or an
// emulator that could not be started, with 1.
constexpr int kExitChosen = 0;
constexpr int kExitFailed = 1;

constexpr std::string_view kPlayerName = "the music player";
constexpr std::string_view kEmulatorName = "the emulator";

// The host gives the system's reason as one line of text.
std::string StartErrorText() {
  const std::string reason = host::LastStartError();
  return reason.empty() ? "the system gave no reason" : reason;
}

// A program started hidden, or one the launcher leaves to run, shows nothing when it cannot
// start: this line is all the user learns of it.
void ReportStartFailure(std::string_view name, const std::string& program) {
  std::cerr << "zantolo: cannot start " << name << ' ' << Printable(program) << ": "
            << Printable(StartErrorText()) << '\n';
}

// StartProgram's answer; 0 (and the line on standard error) when it could not be started.
host::ProgramHandle Start(std::string_view name, const std::string& program,
                          const std::string& parameters, int flags) {
  const host::ProgramHandle handle =
      host::StartProgram(program, parameters, std::string(assets::kWorkingDirectory), flags);
  if (handle == 0) ReportStartFailure(name, program);
  return handle;
}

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
  // Without its music the title screen still runs: silence is what a missing player gives.
  if (!state.settings.playerProgram.empty()) {
    state.player = Start(kPlayerName, state.settings.playerProgram, state.settings.playerParameters,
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

// Takes the way out chosen; the exit code.
int TakeExit(Exit exit, const std::string* chosen, LauncherState& state) {
  // The music stops first on every way out.
  host::StopProgram(state.player);
  state.player = 0;
  switch (exit) {
    case Exit::kLaunch:
      state.emulatorParameters = *chosen;
      if (state.settings.emulatorProgram.empty()) return kExitChosen;
      return Start(kEmulatorName, state.settings.emulatorProgram, state.emulatorParameters, 0) != 0
                 ? kExitChosen
                 : kExitFailed;
    case Exit::kFailure:
      host::ShowMessageBox(std::string(assets::kErrorCaption), std::string(assets::kErrorText), 0);
      return kExitFailed;
    case Exit::kDisplayLost:
      return kExitFailed;
    case Exit::kNone:
    case Exit::kQuit:
      break;
  }
  return kExitChosen;
}

}  // namespace

int RunLauncher(const LaunchSettings& settings) {
  LauncherState state;
  state.settings = settings;
  const std::string* chosen = nullptr;
  Exit exit = StartUp(state);
  if (exit == Exit::kNone) exit = RunFrameLoop(state, chosen);
  const int code = TakeExit(exit, chosen, state);
  host::EndHost();
  return code;
}

}  // namespace launcher
