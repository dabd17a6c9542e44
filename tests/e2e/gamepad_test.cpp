// SPDX-License-Identifier: MIT
// The launcher's whole flow answering a game controller. A virtual controller exists only in the
// process that made it, so the flow runs in a child of the test (on a private display, in a
// sandbox whose stand-ins record how they were started), where the controller is plugged in
// before the start or once the window shows, its buttons held until the flow has ended.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "launcher/main_flow.h"
#include "support/launcher_run.h"
#include "virtual_gamepad.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Eventually;

const std::vector<std::string> kWindowed = {"-v", "5", "fzero.sfc"};
const std::vector<std::string> kFullScreen = {"-v", "19", "fzero.sfc"};
const std::vector<std::string> kQuit = {};

constexpr int kChildSetUpFailed = 99;

enum class Plugged { kBeforeTheStart, kOnceTheWindowShows };

struct GamepadCase {
  const char* name;
  // Held in this order; plugged in once the window shows, a pad holds one button only, since
  // the flow may end (and shut SDL down) as soon as it sees the first.
  std::vector<SDL_GameControllerButton> buttons;
  Plugged plugged;
  bool anotherWindowHasTheFocus;
  std::vector<std::string> emulatorArguments;  // kQuit: the emulator is not started
};

testsupport::VirtualGamepad* PlugInAndHold(const std::vector<SDL_GameControllerButton>& buttons) {
  auto* pad = new testsupport::VirtualGamepad;
  for (SDL_GameControllerButton button : buttons) pad->Hold(button);
  return pad;
}

// Runs in the child and never returns: the test's display and sandbox belong to the parent.
// The pad and the X connection are never freed, the flow's end shuts SDL down beneath them.
[[noreturn]] void RunFlowWithGamepad(const GamepadCase& test, const std::string& display,
                                     const std::string& directory) {
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  if (chdir(directory.c_str()) != 0 || !XInitThreads()) _exit(kChildSetUpFailed);
  auto* x = new testsupport::XConnection(display);
  if (test.plugged == Plugged::kBeforeTheStart) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0 || !PlugInAndHold(test.buttons)->ok())
      _exit(kChildSetUpFailed);
  }
  std::thread([&test, x] {
    if (!x->FindWindow(e2e::kTitle, e2e::kStartLimit)) return;
    if (test.anotherWindowHasTheFocus) x->OpenFocusedWindow();
    if (test.plugged == Plugged::kOnceTheWindowShows) PlugInAndHold(test.buttons);
  }).detach();
  _exit(launcher::RunLauncher());
}

// The child's exit code, or nullopt when it had to be killed after limit.
std::optional<int> WaitForChild(pid_t child, std::chrono::milliseconds limit) {
  int status = 0;
  if (!Eventually([&] { return waitpid(child, &status, WNOHANG) == child; }, limit)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
  }
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

// Nothing of the player runs: of the sandbox's processes, at most the emulator is left (it starts
// once the music has stopped).
bool PlayerGone(const e2e::LauncherSandbox& sandbox) {
  const std::optional<pid_t> emulator = sandbox.EmulatorPid();
  for (pid_t pid : sandbox.RunningProcesses())
    if (pid != emulator) return false;
  return true;
}

void PrintTo(const GamepadCase& test, std::ostream* out) {
  *out << test.name;
}

class GamepadFlow : public ::testing::TestWithParam<GamepadCase> {};

TEST_P(GamepadFlow, StopsThePlayerAndLaunchesOrQuitsAsTheKeysWould) {
  const GamepadCase& test = GetParam();
  ASSERT_TRUE(test.plugged == Plugged::kBeforeTheStart || test.buttons.size() == 1);
  testsupport::VirtualDisplay display;
  ASSERT_TRUE(display.ok()) << "needs Xvfb";
  e2e::LauncherSandbox sandbox;

  const pid_t child = fork();
  if (child == 0) RunFlowWithGamepad(test, display.name(), sandbox.path());
  ASSERT_GT(child, 0);
  EXPECT_EQ(WaitForChild(child, e2e::kStartLimit + e2e::kExitLimit), 0);

  // A button held from the start ends the flow at once, which may stop the player before it
  // has recorded its pid: its arguments show that it started, and nothing it started may run on.
  ASSERT_TRUE(sandbox.PlayerArguments().has_value()) << "the player never started";
  EXPECT_TRUE(Eventually([&] { return PlayerGone(sandbox); }, 5s)) << "the music plays on";
  if (test.emulatorArguments == kQuit) {
    EXPECT_FALSE(sandbox.EmulatorPid().has_value());
    return;
  }
  ASSERT_TRUE(Eventually([&] { return sandbox.EmulatorArguments().has_value(); }, 5s));
  EXPECT_EQ(e2e::Join(*sandbox.EmulatorArguments()), e2e::Join(test.emulatorArguments));
  // The music stopped before the game started, not only once the launcher had ended.
  ASSERT_TRUE(
      Eventually([&] { return sandbox.PlayerTreeRunningAtEmulatorStart().has_value(); }, 5s));
  EXPECT_EQ(sandbox.PlayerTreeRunningAtEmulatorStart(), std::vector<pid_t>{})
      << "the emulator started while the music still played";
}

constexpr auto kBefore = Plugged::kBeforeTheStart;
constexpr auto kOnceShown = Plugged::kOnceTheWindowShows;

INSTANTIATE_TEST_SUITE_P(
    Buttons, GamepadFlow,
    ::testing::Values(
        GamepadCase{"A", {SDL_CONTROLLER_BUTTON_A}, kOnceShown, false, kWindowed},
        GamepadCase{"StartFromTheStart", {SDL_CONTROLLER_BUTTON_START}, kBefore, false, kWindowed},
        GamepadCase{"X", {SDL_CONTROLLER_BUTTON_X}, kOnceShown, false, kFullScreen},
        GamepadCase{"YFromTheStart", {SDL_CONTROLLER_BUTTON_Y}, kBefore, false, kFullScreen},
        GamepadCase{"B", {SDL_CONTROLLER_BUTTON_B}, kOnceShown, false, kQuit},
        GamepadCase{"BackFromTheStart", {SDL_CONTROLLER_BUTTON_BACK}, kBefore, false, kQuit},
        GamepadCase{"XAndAIsAWindow",
                    {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_A},
                    kBefore,
                    false,
                    kWindowed},
        GamepadCase{"BAndYLaunches",
                    {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_Y},
                    kBefore,
                    false,
                    kFullScreen},
        GamepadCase{"XWhileAnotherWindowHasTheFocus",
                    {SDL_CONTROLLER_BUTTON_X},
                    kOnceShown,
                    true,
                    kFullScreen}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
