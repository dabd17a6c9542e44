// The real launcher under a private X server, in a working directory whose stand-in player and
// emulator record how they were started; keys are real key events, held until the launcher ends
// (the keyboard is read once per frame, so a short tap may rightly go unseen).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <memory>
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

void ExpectPlayerStopped(e2e::LauncherSandbox& sandbox) {
  const std::optional<pid_t> player = sandbox.PlayerPid();
  ASSERT_TRUE(player.has_value()) << "the player never started";
  EXPECT_TRUE(Eventually([&] { return ProcessGone(*player); }, 5s)) << "the music plays on";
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

struct LaunchCase {
  const char* name;
  std::vector<std::string> keys;
  std::vector<std::string> emulatorArguments;
};

class LaunchKeys : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchKeys, StopThePlayerAndStartTheEmulatorWhichOutlivesTheLauncher) {
  LauncherRun run;
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();

  EXPECT_EQ(run.HoldUntilExit(GetParam().keys), 0) << run.Stderr();
  ExpectPlayerStopped(run.sandbox());
  ASSERT_TRUE(Eventually([&] { return run.sandbox().EmulatorPid().has_value(); }, 5s));
  EXPECT_EQ(e2e::Join(*run.sandbox().EmulatorArguments()), e2e::Join(GetParam().emulatorArguments));
  EXPECT_FALSE(ProcessGone(*run.sandbox().EmulatorPid())) << "the emulator ended with the launcher";
}

INSTANTIATE_TEST_SUITE_P(Keys, LaunchKeys,
                         ::testing::Values(LaunchCase{"Key1", {"1"}, kWindowed},
                                           LaunchCase{"Keypad1", {"KP_End"}, kWindowed},
                                           LaunchCase{"Key2", {"2"}, kFullScreen},
                                           LaunchCase{"Keypad2", {"KP_Down"}, kFullScreen},
                                           LaunchCase{
                                               "OneAndTwoTogetherIsOne", {"1", "2"}, kWindowed}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class QuitWay { kEscape, kCloseBox, kSigterm, kSigint, kSighup };

class QuitWays : public ::testing::TestWithParam<QuitWay> {};

TEST_P(QuitWays, StopThePlayerAndStartNothing) {
  LauncherRun run;
  testsupport::XConnection x(run.display());
  const unsigned long window = run.WaitUntilRunning(x);
  ASSERT_NE(window, 0u) << run.Stderr();

  std::optional<int> code;
  switch (GetParam()) {
    case QuitWay::kEscape:
      code = run.HoldUntilExit({"Escape"});
      break;
    case QuitWay::kCloseBox:
      ASSERT_TRUE(x.SendDeleteWindow(window));
      code = run.launcher().WaitForExit(kExitLimit);
      break;
    case QuitWay::kSigterm:
      run.launcher().Signal(SIGTERM);
      break;
    case QuitWay::kSigint:
      run.launcher().Signal(SIGINT);
      break;
    case QuitWay::kSighup:
      run.launcher().Signal(SIGHUP);
      break;
  }
  if (!code) code = run.launcher().WaitForExit(kExitLimit);
  EXPECT_EQ(code, 0) << run.Stderr();
  ExpectPlayerStopped(run.sandbox());
  EXPECT_FALSE(run.sandbox().EmulatorPid().has_value());
}

std::string QuitWayName(const ::testing::TestParamInfo<QuitWay>& info) {
  switch (info.param) {
    case QuitWay::kEscape:
      return "Escape";
    case QuitWay::kCloseBox:
      return "CloseBox";
    case QuitWay::kSigterm:
      return "Sigterm";
    case QuitWay::kSigint:
      return "Sigint";
    case QuitWay::kSighup:
      return "Sighup";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitWays,
                         ::testing::Values(QuitWay::kEscape, QuitWay::kCloseBox, QuitWay::kSigterm,
                                           QuitWay::kSigint, QuitWay::kSighup),
                         QuitWayName);

TEST(Launcher, KeyCountsWhileAnotherWindowHasTheFocus) {
  LauncherRun run;
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();
  ASSERT_NE(x.OpenFocusedWindow(), 0u);

  EXPECT_EQ(run.HoldUntilExit({"2"}), 0);
  ASSERT_TRUE(Eventually([&] { return run.sandbox().EmulatorArguments().has_value(); }, 5s));
  EXPECT_EQ(e2e::Join(*run.sandbox().EmulatorArguments()), e2e::Join(kFullScreen));
}

TEST(Launcher, WithoutThePlayerEverythingWorksSilently) {
  e2e::RunOptions options;
  options.standIns.player = false;
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x, false), 0u) << run.Stderr();

  EXPECT_EQ(run.HoldUntilExit({"1"}), 0);
  ASSERT_TRUE(Eventually([&] { return run.sandbox().EmulatorArguments().has_value(); }, 5s));
  EXPECT_EQ(e2e::Join(*run.sandbox().EmulatorArguments()), e2e::Join(kWindowed));
  EXPECT_EQ(run.Stderr(), "");
}

TEST(Launcher, WithoutTheEmulatorKeyOneJustEnds) {
  e2e::RunOptions options;
  options.standIns.emulator = false;
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();

  EXPECT_EQ(run.HoldUntilExit({"1"}), 0);
  ExpectPlayerStopped(run.sandbox());
  EXPECT_FALSE(run.sandbox().EmulatorPid().has_value());
}

TEST(Launcher, WithoutADisplayTheUserIsToldAndThePlayerStopped) {
  e2e::RunOptions options;
  options.withDisplay = false;
  LauncherRun run(options);
  EXPECT_EQ(run.launcher().WaitForExit(kExitLimit), 0);
  const std::string said = run.Stderr();
  EXPECT_NE(said.find("Error"), std::string::npos) << said;
  EXPECT_NE(said.find("Shice - da geht was nicht"), std::string::npos) << said;
  // The player was started before the window failed; it may not even have written its pid.
  EXPECT_TRUE(Eventually([&] { return run.sandbox().RunningProcesses().empty(); }, 5s));
}

TEST(Launcher, KilledHardItTakesThePlayerWithIt) {
  LauncherRun run;
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();

  run.launcher().Signal(SIGKILL);
  run.launcher().WaitForExit(kExitLimit);
  ExpectPlayerStopped(run.sandbox());
}

}  // namespace
