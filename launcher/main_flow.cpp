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

enum class Exit { kNone, kLaunch, kQuit, kFailure };

// Keys 1 and 2 (and their keypad twins) are tested before the window's events, so a launch
// key wins over a pending close request or Escape in the same pass.
std::string_view ChosenParameters() {
  if (engine::IsKeyHeld(DIK_1) || engine::IsKeyHeld(DIK_NUMPAD1))
    return assets::kWindowedParameters;
  if (engine::IsKeyHeld(DIK_2) || engine::IsKeyHeld(DIK_NUMPAD2))
    return assets::kFullScreenParameters;
  return {};
}

// Drains the window's events; Escape is looked at after every poll, the last empty one included.
bool QuitRequested(LauncherState& state) {
  do {
    state.lastEvent = host::PollWindowEvent(kEventWaitMs);
    if (state.lastEvent == host::kCloseRequested || engine::IsKeyHeld(DIK_ESCAPE)) return true;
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
Exit RunFrameLoop(LauncherState& state, std::string_view& chosen) {
  for (;;) {
    chosen = ChosenParameters();
    if (!chosen.empty()) return Exit::kLaunch;
    if (QuitRequested(state)) return Exit::kQuit;
    DrawFrame();
  }
}

Exit StartUp(LauncherState& state) {
  GetModuleHandleA(nullptr);
  host::InitHost();
  state.player = host::StartProgram(
      std::string(assets::kPlayerProgram), std::string(assets::kPlayerParameters),
      std::string(assets::kWorkingDirectory), host::kStartHidden | host::kStartKeepHandle);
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

void TakeExit(Exit exit, std::string_view chosen, LauncherState& state) {
  // The music stops first on every way out.
  host::StopProgram(state.player);
  state.player = 0;
  if (exit == Exit::kLaunch) {
    state.emulatorParameters = chosen;
    host::StartProgram(std::string(assets::kEmulatorProgram), state.emulatorParameters,
                       std::string(assets::kWorkingDirectory), 0);
  } else if (exit == Exit::kFailure) {
    host::ShowMessageBox(std::string(assets::kErrorCaption), std::string(assets::kErrorText), 0);
  }
}

}  // namespace

int RunLauncher() {
  LauncherState state;
  std::string_view chosen;
  Exit exit = StartUp(state);
  if (exit == Exit::kNone) exit = RunFrameLoop(state, chosen);
  TakeExit(exit, chosen, state);
  host::EndHost();
  return 0;
}

}  // namespace launcher
