// SPDX-License-Identifier: MIT
// The real launcher under a private X server, in a working directory whose stand-in player and
// emulator record how they were started; keys are real key events, held until the launcher ends
// (the keyboard is read once per frame, so a short tap may rightly go unseen).
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/launcher_run.h"

namespace {

using namespace std::chrono_literals;
using e2e::kExitLimit;
using e2e::LauncherRun;
using testsupport::Eventually;
using testsupport::ProcessGone;

const std::vector<std::string> kPlayerArguments = {"-soundvolume", "80", "152.sid"};
const std::vector<std::string> kWindowed = {"-v", "5", "fzero.sfc"};
const std::vector<std::string> kFullScreen = {"-v", "19", "fzero.sfc"};

constexpr int kEndDelayMs = 5000;
constexpr int kKilledExit = 128 + SIGKILL;

bool AllGone(const std::vector<pid_t>& pids) {
  return std::all_of(pids.begin(), pids.end(), ProcessGone);
}

// The player stand-in's whole tree, once it runs: a child, a new session, an orphan, itself.
std::vector<pid_t> RunningPlayerTree(e2e::LauncherRun& run) {
  std::vector<pid_t> tree;
  Eventually(
      [&] {
        tree = run.sandbox().PlayerTree();
        return !tree.empty();
      },
      e2e::kStartLimit);
  return tree;
}

// The stop step has ended the player's tree while the launcher is still there: it lingers in
// its end step (endDelayMs), so a tree that only died with the launcher is caught.
void ExpectTreeGoneBeforeTheEnd(e2e::LauncherRun& run, const std::vector<pid_t>& tree) {
  EXPECT_TRUE(Eventually([&] { return AllGone(tree); }, kExitLimit)) << "the music plays on";
  EXPECT_FALSE(run.launcher().WaitForExit(0ms).has_value())
      << "the player's tree went only with the launcher, not in the stop step";
}

TEST(Launcher, StartsThePlayerHiddenWithItsParametersAndOpensTheWindow) {
  LauncherRun run;
  testsupport::XConnection x(run.display());
  const unsigned long window = run.WaitUntilRunning(x);
  ASSERT_NE(window, 0u) << run.Stderr();
  ASSERT_TRUE(run.sandbox().PlayerArguments().has_value());
  EXPECT_EQ(e2e::Join(*run.sandbox().PlayerArguments()), e2e::Join(kPlayerArguments));

  int left = 0, top = 0, width = 0, height = 0;
  ASSERT_TRUE(x.Geometry(window, left, top, width, height));
  EXPECT_EQ(width, 1000);
  EXPECT_EQ(height, 504);
  EXPECT_EQ(left, (1280 - 1000) / 2);
  EXPECT_EQ(top, (1024 - 504) / 2);
  run.launcher().Signal(SIGTERM);
  EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), 0);
}

// Every way the launcher can end, with what it must leave behind.
enum class Way {
  kKeys,              // keys held until it ends
  kCloseBox,          // the window manager's close request
  kSignal,            // a signal from outside
  kServerKilled,      // the X server dies under it
  kConnectionKilled,  // another client kills its connection (xdotool windowkill, xkill)
  kWindowDestroyed,   // another client destroys its window
};

struct WayOut {
  const char* name;
  Way way;
  std::vector<std::string> keys;  // kKeys
  int signal = 0;                 // kSignal
  int exitCode = 0;
  std::vector<std::string> emulatorArguments;  // empty: no emulator is started
};

const WayOut kWaysOut[] = {
    {"Key1", Way::kKeys, {"1"}, 0, 0, kWindowed},
    {"Keypad1", Way::kKeys, {"KP_End"}, 0, 0, kWindowed},
    {"Key2", Way::kKeys, {"2"}, 0, 0, kFullScreen},
    {"Keypad2", Way::kKeys, {"KP_Down"}, 0, 0, kFullScreen},
    {"OneAndTwoTogetherIsOne", Way::kKeys, {"1", "2"}, 0, 0, kWindowed},
    {"Escape", Way::kKeys, {"Escape"}, 0, 0, {}},
    {"CloseBox", Way::kCloseBox, {}, 0, 0, {}},
    {"Sigterm", Way::kSignal, {}, SIGTERM, 0, {}},
    {"Sigint", Way::kSignal, {}, SIGINT, 0, {}},
    {"Sighup", Way::kSignal, {}, SIGHUP, 0, {}},
    {"KilledHard", Way::kSignal, {}, SIGKILL, kKilledExit, {}},
    {"ServerKilled", Way::kServerKilled, {}, 0, 1, {}},
    {"ConnectionKilled", Way::kConnectionKilled, {}, 0, 1, {}},
    {"WindowDestroyed", Way::kWindowDestroyed, {}, 0, 1, {}},
};

void PrintTo(const WayOut& c, std::ostream* out) {
  *out << c.name;
}

class WaysOut : public ::testing::TestWithParam<WayOut> {};

// Does what the case says to the running launcher; x is closed first when the server dies.
void TakeWayOut(const WayOut& c, LauncherRun& run, std::optional<testsupport::XConnection>& x,
                unsigned long window) {
  switch (c.way) {
    case Way::kKeys:
      ASSERT_TRUE(testsupport::PressKeys(run.display(), c.keys));
      break;
    case Way::kCloseBox:
      ASSERT_TRUE(x->SendDeleteWindow(window));
      break;
    case Way::kSignal:
      run.launcher().Signal(c.signal);
      break;
    case Way::kServerKilled:
      x.reset();
      run.KillDisplay();
      break;
    case Way::kConnectionKilled:
      ASSERT_TRUE(x->KillClientOf(window));
      break;
    case Way::kWindowDestroyed:
      ASSERT_TRUE(x->DestroyWindow(window));
      break;
  }
}

TEST_P(WaysOut, EndThePlayersWholeTreeFirst) {
  const WayOut& c = GetParam();
  e2e::RunOptions options;
  options.endDelayMs = kEndDelayMs;
  LauncherRun run(options);
  std::optional<testsupport::XConnection> x(std::in_place, run.display());
  const unsigned long window = run.WaitUntilRunning(*x);
  ASSERT_NE(window, 0u) << run.Stderr();
  const std::vector<pid_t> tree = RunningPlayerTree(run);
  ASSERT_EQ(tree.size(), 4u);
  ASSERT_FALSE(AllGone(tree));

  TakeWayOut(c, run, x, window);
  const bool killed = c.signal == SIGKILL;
  if (!killed) ExpectTreeGoneBeforeTheEnd(run, tree);
  EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), c.exitCode) << run.Stderr();
  if (c.way == Way::kKeys) testsupport::ReleaseKeys(run.display(), c.keys);
  // However it ended, nothing of the player is left.
  EXPECT_TRUE(Eventually([&] { return AllGone(tree); }, kExitLimit)) << "the music plays on";

  if (c.emulatorArguments.empty()) {
    EXPECT_FALSE(run.sandbox().EmulatorPid().has_value());
    return;
  }
  ASSERT_TRUE(Eventually([&] { return run.sandbox().EmulatorPid().has_value(); }, kExitLimit));
  EXPECT_EQ(e2e::Join(*run.sandbox().EmulatorArguments()), e2e::Join(c.emulatorArguments));
  EXPECT_EQ(run.sandbox().PlayerTreeRunningAtEmulatorStart(), std::vector<pid_t>{})
      << "the emulator started while the music still played";
  EXPECT_FALSE(ProcessGone(*run.sandbox().EmulatorPid())) << "the emulator ended with the launcher";
}

INSTANTIATE_TEST_SUITE_P(Table, WaysOut, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal that comes before the program has set anything up (it waits, blocked, for the
// program's first moments) is still the quit exit: nothing is left running.
TEST(Launcher, AQuitSignalAtTheVeryStartIsTheQuitExit) {
  e2e::RunOptions options;
  options.blockedSignals = {SIGTERM};
  LauncherRun run(options);
  run.launcher().Signal(SIGTERM);
  EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), 0) << run.Stderr();
  EXPECT_TRUE(Eventually([&] { return run.sandbox().RunningProcesses().empty(); }, kExitLimit));
  EXPECT_FALSE(run.sandbox().EmulatorPid().has_value());
}

TEST(Launcher, QuitSignalsDuringTheEndChangeNothing) {
  e2e::RunOptions options;
  options.endDelayMs = kEndDelayMs;
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();
  const std::vector<pid_t> tree = RunningPlayerTree(run);
  ASSERT_EQ(tree.size(), 4u);

  run.launcher().Signal(SIGINT);
  ExpectTreeGoneBeforeTheEnd(run, tree);
  for (int signal : {SIGINT, SIGINT, SIGTERM, SIGHUP}) run.launcher().Signal(signal);
  EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), 0) << run.Stderr();
}

TEST(Launcher, KeyCountsWhileAnotherWindowHasTheFocus) {
  LauncherRun run;
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();
  ASSERT_NE(x.OpenFocusedWindow(), 0u);

  EXPECT_EQ(run.HoldUntilExit({"2"}), 0);
  ASSERT_TRUE(Eventually([&] { return run.sandbox().EmulatorArguments().has_value(); }, 5s));
  EXPECT_EQ(e2e::Join(*run.sandbox().EmulatorArguments()), e2e::Join(kFullScreen));
}

TEST(Launcher, WithoutThePlayerEverythingWorksSilentlyAndStandardErrorSaysWhy) {
  e2e::RunOptions options;
  options.standIns.player = false;
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x, false), 0u) << run.Stderr();

  EXPECT_EQ(run.HoldUntilExit({"1"}), 0);
  ASSERT_TRUE(Eventually([&] { return run.sandbox().EmulatorArguments().has_value(); }, 5s));
  EXPECT_EQ(e2e::Join(*run.sandbox().EmulatorArguments()), e2e::Join(kWindowed));
  EXPECT_EQ(run.Stderr(),
            "zantolo: cannot start the music player vsid.exe: No such file or directory\n");
}

TEST(Launcher, WithoutTheEmulatorKeyOneStopsTheMusicAndFails) {
  e2e::RunOptions options;
  options.standIns.emulator = false;
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();

  const std::vector<pid_t> tree = RunningPlayerTree(run);
  ASSERT_EQ(tree.size(), 4u);
  EXPECT_EQ(run.HoldUntilExit({"1"}), 1);
  EXPECT_TRUE(Eventually([&] { return AllGone(tree); }, kExitLimit)) << "the music plays on";
  EXPECT_FALSE(run.sandbox().EmulatorPid().has_value());
  EXPECT_EQ(run.Stderr(),
            "zantolo: cannot start the emulator zsnesw.exe: No such file or directory\n");
}

TEST(Launcher, WithoutADisplayTheUserIsToldAndItFails) {
  e2e::RunOptions options;
  options.withDisplay = false;
  options.endDelayMs = kEndDelayMs;
  LauncherRun run(options);
  // The player was started before the window failed, and stopped before the message: by then
  // only the launcher itself is left in the sandbox, though it may never have said its pid.
  EXPECT_TRUE(
      Eventually([&] { return run.Stderr().find("Error") != std::string::npos; }, kExitLimit));
  const std::vector<pid_t> launcherOnly = {run.launcher().pid()};
  EXPECT_TRUE(
      Eventually([&] { return run.sandbox().RunningProcesses() == launcherOnly; }, kExitLimit))
      << "the music plays on";
  EXPECT_FALSE(run.launcher().WaitForExit(0ms).has_value()) << "the player went only with us";
  EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), 1);
  const std::string said = run.Stderr();
  EXPECT_NE(said.find("Shice - da geht was nicht"), std::string::npos) << said;
  EXPECT_TRUE(Eventually([&] { return run.sandbox().RunningProcesses().empty(); }, kExitLimit));
}

}  // namespace
