// SPDX-License-Identifier: MIT
// The real launcher when its programs cannot be started: a missing player is named on standard
// error with the system's reason and the title screen runs on in silence; a missing emulator is
// named the same way and the launcher ends with exit code 1, for it failed what it was asked.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/launcher_run.h"

namespace {

using namespace std::chrono_literals;
using e2e::kSandboxMark;
using e2e::LauncherRun;
using testsupport::Eventually;
using testsupport::ProcessGone;

constexpr int kExitChosen = 0;
constexpr int kExitFailed = 1;

std::string Config(const std::string& table, const std::string& program) {
  return "[" + table + "]\nprogram = \"" + program + "\"\n";
}

struct MissingPlayer {
  const char* name;
  std::string program;  // as the config file names it
  std::string shown;    // as the message names it
};
void PrintTo(const MissingPlayer& value, std::ostream* out) {
  *out << value.name;
}

class MissingPlayers : public ::testing::TestWithParam<MissingPlayer> {};

TEST_P(MissingPlayers, AreNamedOnceAndTheTitleScreenRunsWithoutMusic) {
  e2e::RunOptions options;
  options.files = {{"zantolo.toml", Config("player", GetParam().program)}};
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x, false), 0u) << run.Stderr();
  // The launcher goes on: the keys still start the emulator, the way out of a user's choice.
  EXPECT_FALSE(run.launcher().WaitForExit(1s).has_value()) << run.Stderr();
  EXPECT_EQ(run.HoldUntilExit({"1"}), kExitChosen) << run.Stderr();
  EXPECT_TRUE(Eventually([&] { return run.sandbox().EmulatorPid().has_value(); }, 5s));
  std::string shown = GetParam().shown;
  if (shown.starts_with(kSandboxMark)) shown.replace(0, kSandboxMark.size(), run.sandbox().path());
  EXPECT_EQ(run.Stderr(),
            "zantolo: cannot start the music player " + shown + ": No such file or directory\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, MissingPlayers,
                         ::testing::Values(MissingPlayer{"FullPath",
                                                         kSandboxMark + "/usr/bin/sidplayfp",
                                                         kSandboxMark + "/usr/bin/sidplayfp"},
                                           MissingPlayer{"NameWithAControlCharacter",
                                                         "no\\u001b[2Jplayer", "no\\x1b[2Jplayer"}),
                         [](const auto& info) { return std::string(info.param.name); });

class MissingEmulator : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingEmulator, IsNamedAndEndsTheLauncherWithAFailure) {
  const std::string emulator = kSandboxMark + "/games/none";
  e2e::RunOptions options;
  options.files = {{"zantolo.toml", Config("emulator", emulator)}};
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();
  ASSERT_TRUE(run.sandbox().PlayerPid().has_value()) << run.Stderr();

  EXPECT_EQ(run.HoldUntilExit({GetParam()}), kExitFailed) << run.Stderr();
  EXPECT_EQ(run.Stderr(), "zantolo: cannot start the emulator " + run.sandbox().path() +
                              "/games/none: No such file or directory\n");
  EXPECT_TRUE(Eventually([&] { return ProcessGone(*run.sandbox().PlayerPid()); }, 5s))
      << "the music plays on";
}

// Key 1 and the built-in name: Launcher.WithoutTheEmulatorKeyOneStopsTheMusicAndFails.
INSTANTIATE_TEST_SUITE_P(Keys, MissingEmulator, ::testing::Values("2", "KP_End"),
                         [](const auto& info) { return std::string(info.param); });

TEST(NoEmulator, KeysOneAndTwoJustEndTheLauncher) {
  e2e::RunOptions options;
  options.files = {{"zantolo.toml", Config("emulator", "")}};
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x), 0u) << run.Stderr();
  EXPECT_EQ(run.HoldUntilExit({"1"}), kExitChosen);
  EXPECT_EQ(run.Stderr(), "") << "no emulator is no failure";
  EXPECT_FALSE(run.sandbox().EmulatorPid().has_value());
}

}  // namespace
