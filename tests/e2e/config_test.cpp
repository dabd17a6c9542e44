// SPDX-License-Identifier: MIT
// The real launcher with config files and options: the programs and parameters of the file that
// is found are what gets started, and a bad command line or file ends the launcher with exit
// code 2 and one message, before anything is started or shown.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/launcher_run.h"

namespace {

using namespace std::chrono_literals;
using e2e::kExitLimit;
using e2e::kSandboxMark;
using e2e::LauncherRun;
using testsupport::Eventually;
using testsupport::ProcessGone;

// Stand-ins under names other than the built-in programs'; the emulator in a folder of its own
// and named by its full path, as /usr/games/mednafen would be.
const std::string kPlayer = "tune-player";
const std::string kEmulator = "games/console";
// The path is relative to the sandbox, as the keys of the files maps are; the bad-input table
// finds the same file at the sandbox mark plus this name.
const std::string kUserConfig = e2e::kConfigHome + "/zantolo/zantolo.toml";
// Neither the working directory's nor the user's usual place, so this file is read just when an
// option names it.
const std::string kOwnConfig = "settings/mine.toml";

// The parameters stand in a TOML literal string (single quotes), so the inner double quotes reach
// the launcher and keep the title, which holds a space, together as one argument. The emulator's
// path starts with the sandbox mark because the real folder is not known until a run exists.
const std::string kConfig =
    "[player]\n"
    "program = \"" +
    kPlayer +
    "\"\n"
    "parameters = '--volume 7 \"title tune.sid\"'\n"
    "[emulator]\n"
    "program = \"" +
    kSandboxMark + "/" + kEmulator +
    "\"\n"
    "windowed = \"-video.fs 0 veltra.sfc\"\n"
    "full_screen = \"-video.fs 1 veltra.sfc\"\n";
// Read by mistake, it would end the launcher with exit code 2.
const std::string kRefused = "[refused]\n";

// One arrangement of config files and options, with the key to hold and the arguments the emulator
// must then get. The player's arguments are the same in each case, so the test itself holds them.
struct Placement {
  const char* name;
  std::map<std::string, std::string> files;
  std::vector<std::string> arguments;
  std::string key;
  std::vector<std::string> emulatorArguments;
};
// GoogleTest finds this by the parameter's type and prints the case's name in failures rather than
// its raw bytes.
void PrintTo(const Placement& value, std::ostream* out) {
  *out << value.name;
}

class ConfigPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(ConfigPlacement, TheFoundFilesProgramsAndParametersAreWhatIsStarted) {
  e2e::RunOptions options;
  options.standIns.others = {kPlayer, kEmulator};
  options.files = GetParam().files;
  options.arguments = GetParam().arguments;
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  // The false goes with runs in which the built-in player is not expected; the configured player
  // is waited for separately below.
  ASSERT_NE(run.WaitUntilRunning(x, false), 0u) << run.Stderr();
  ASSERT_TRUE(Eventually([&] { return run.sandbox().Pid(kPlayer).has_value(); }, e2e::kStartLimit))
      << "the configured player never started; " << run.Stderr();
  // Splitting at the spaces outside the quotes gives three arguments, and the quotes themselves
  // are dropped.
  const std::vector<std::string> playerArguments = {"--volume", "7", "title tune.sid"};
  EXPECT_EQ(*run.sandbox().Arguments(kPlayer), playerArguments);

  EXPECT_EQ(run.HoldUntilExit({GetParam().key}), 0) << run.Stderr();
  EXPECT_TRUE(Eventually([&] { return ProcessGone(*run.sandbox().Pid(kPlayer)); }, 5s));
  ASSERT_TRUE(Eventually([&] { return run.sandbox().Pid(kEmulator).has_value(); }, 5s));
  EXPECT_EQ(*run.sandbox().Arguments(kEmulator), GetParam().emulatorArguments);
  EXPECT_FALSE(run.sandbox().PlayerPid().has_value()) << "the built-in player was started";
  EXPECT_FALSE(run.sandbox().EmulatorPid().has_value()) << "the built-in emulator was started";
}

const std::vector<std::string> kWindowed = {"-video.fs", "0", "veltra.sfc"};
const std::vector<std::string> kFullScreen = {"-video.fs", "1", "veltra.sfc"};

// Wherever two places hold a file, the one that should lose holds the refused text, so a wrong
// order shows as exit code 2. The order is command line, working directory, user file. KP_End is
// the keypad's 1 without Num Lock, hence the windowed arguments.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigPlacement,
    ::testing::Values(
        Placement{"WorkingDirectoryBeforeUserFile",
                  {{"zantolo.toml", kConfig}, {kUserConfig, kRefused}},
                  {},
                  "1",
                  kWindowed},
        Placement{"UserFile", {{kUserConfig, kConfig}}, {}, "2", kFullScreen},
        Placement{"CommandLineBeforeBoth",
                  {{kOwnConfig, kConfig}, {"zantolo.toml", kRefused}, {kUserConfig, kRefused}},
                  {"--config", kSandboxMark + "/" + kOwnConfig},
                  "2",
                  kFullScreen},
        Placement{"CommandLineRelativeToTheWorkingDirectory",
                  {{kOwnConfig, kConfig}},
                  {"-c", kOwnConfig},
                  "KP_End",
                  kWindowed}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty program is a valid setting, unlike a missing key, which leaves the default. The file
// has no emulator table, so key 1 must still start the built-in emulator with its built-in
// parameters.
TEST(Config, AnEmptyPlayerProgramMeansNoMusic) {
  e2e::RunOptions options;
  options.files = {{"zantolo.toml", "[player]\nprogram = \"\"\n"}};
  LauncherRun run(options);
  testsupport::XConnection x(run.display());
  ASSERT_NE(run.WaitUntilRunning(x, false), 0u) << run.Stderr();
  // The player would have been started before the window opened.
  EXPECT_FALSE(Eventually([&] { return run.sandbox().PlayerPid().has_value(); }, 2s));
  EXPECT_EQ(run.HoldUntilExit({"1"}), 0) << run.Stderr();
  ASSERT_TRUE(Eventually([&] { return run.sandbox().EmulatorArguments().has_value(); }, 5s));
  EXPECT_EQ(e2e::Join(*run.sandbox().EmulatorArguments()), "-v 5 fzero.sfc");
}

// One faulty file, option or pipe and the message it must cause. The expected text may begin with
// the sandbox mark, which the test replaces by the real path.
struct BadInput {
  const char* name;
  std::map<std::string, std::string> files;
  std::vector<std::string> arguments;
  std::string said;  // in the first line of standard error
  bool usage;        // the usage lines follow
  // Names of pipes to make in the sandbox. Opening a pipe that has no writer for reading normally
  // blocks, so the launcher has to refuse it without waiting.
  std::vector<std::string> pipes = {};
};
void PrintTo(const BadInput& value, std::ostream* out) {
  *out << value.name;
}

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, EndWithExitCodeTwoAndOneMessageBeforeAnythingStarts) {
  // The run is declared first so that its display outlives the connection that watches it.
  std::unique_ptr<LauncherRun> run;
  std::unique_ptr<testsupport::XConnection> x;
  e2e::RunOptions options;
  options.files = GetParam().files;
  options.arguments = GetParam().arguments;
  options.pipes = GetParam().pipes;
  // The display exists only once the run is being built, so the watcher connects from this hook.
  // Watching before the launcher starts means that even a window shown for a moment is counted.
  options.beforeStart = [&x](const std::string& display) {
    x = std::make_unique<testsupport::XConnection>(display);
    x->WatchWindowCreation();
  };
  run = std::make_unique<LauncherRun>(options);
  ASSERT_TRUE(x && x->ok());

  EXPECT_EQ(run->launcher().WaitForExit(kExitLimit), 2);
  const std::string said = run->Stderr();
  // Without a line end, find gives npos and the whole text is taken; the one-line check below then
  // fails, as it expects a closing line end.
  const std::string firstLine = said.substr(0, said.find('\n'));
  std::string expected = GetParam().said;
  if (expected.starts_with(kSandboxMark))
    expected.replace(0, kSandboxMark.size(), run->sandbox().path());
  EXPECT_TRUE(firstLine.starts_with("zantolo: ")) << said;
  // The text may stand anywhere in the line, so a case can fix just the place, such as
  // "zantolo.toml:1:", and leave the parser's wording open.
  EXPECT_NE(firstLine.find(expected), std::string::npos) << said;
  if (GetParam().usage)
    EXPECT_NE(said.find("\nUsage: zantolo "), std::string::npos) << said;
  else
    EXPECT_EQ(said, firstLine + "\n") << "one line only";
  EXPECT_EQ(x->WindowsCreated(), 0);
  EXPECT_FALSE(run->sandbox().PlayerPid().has_value());
  // Catches a process that was started but had not yet recorded its pid.
  EXPECT_TRUE(run->sandbox().RunningProcesses().empty());
}

// Positions count from 1: volume is on the third line, and the non-ASCII letter follows the four
// of "prog", so column 5. The oversized file is a valid comment of 1 + 1,048,576 bytes, one over
// the limit, so size alone can refuse it. The missing command-line file comes with a valid one in
// the working directory, so falling back to that would not give exit code 2. The key with a line
// end must be printed escaped, or the message would break into two lines.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputs,
    ::testing::Values(
        BadInput{"UnknownKey",
                 {{"zantolo.toml", "[player]\nprogram = \"vsid.exe\"\nvolume = 80\n"}},
                 {},
                 "zantolo.toml:3: player.volume: unknown key",
                 false},
        BadInput{"SyntaxError", {{"zantolo.toml", "[emulator\n"}}, {}, "zantolo.toml:1:", false},
        BadInput{"WrongType",
                 {{"zantolo.toml", "[emulator]\nwindowed = 5\n"}},
                 {},
                 "zantolo.toml:2: emulator.windowed: must be a string",
                 false},
        BadInput{"UnknownTableInTheUserFile",
                 {{kUserConfig, "\n[sound]\n"}},
                 {},
                 kSandboxMark + "/" + kUserConfig + ":2: sound: unknown table",
                 false},
        BadInput{"MissingCommandLineFile",
                 {{"zantolo.toml", "[player]\n"}},
                 {"--config", "missing.toml"},
                 "missing.toml: no such file",
                 false},
        // Whatever the name stands for, the answer comes at once and is one line.
        BadInput{"PipeInTheWorkingDirectory",
                 {},
                 {},
                 "zantolo.toml: cannot be read: it is a pipe, not a file",
                 false,
                 {"zantolo.toml"}},
        BadInput{"EndlessDevice",
                 {},
                 {"--config", "/dev/zero"},
                 "/dev/zero: cannot be read: it is a device, not a file",
                 false},
        BadInput{"RandomDevice",
                 {},
                 {"-c", "/dev/urandom"},
                 "/dev/urandom: cannot be read: it is a device, not a file",
                 false},
        BadInput{"FullDevice",
                 {},
                 {"-c", "/dev/full"},
                 "/dev/full: cannot be read: it is a device, not a file",
                 false},
        BadInput{"ReadError",
                 {},
                 {"--config", "/proc/self/mem"},
                 "/proc/self/mem: cannot be read: Input/output error",
                 false},
        BadInput{"OverTheLimit",
                 {{"zantolo.toml", "#" + std::string(1024 * 1024, ' ')}},
                 {},
                 "zantolo.toml: cannot be read: it is larger than the limit of 1 MB",
                 false},
        BadInput{"NulInTheProgram",
                 {{"zantolo.toml", "[player]\nprogram = \"tune-player\\u0000junk\"\n"}},
                 {},
                 "zantolo.toml:2: player.program: must not hold a NUL character",
                 false},
        BadInput{"KeyWithALineEndAndAnEscape",
                 {{"zantolo.toml", "[player]\n\"a\\nb\\u001b[2J\" = 'x'\n"}},
                 {},
                 "zantolo.toml:2: player.a\\nb\\x1b[2J: unknown key",
                 false},
        BadInput{"NonAsciiKey",
                 {{"zantolo.toml", "[player]\nprog\xC3\xA9 = \"x\"\n"}},
                 {},
                 "zantolo.toml:2:5: syntax error: a non-ASCII character",
                 false},
        BadInput{"UnknownOption", {}, {"--fullscreen"}, "--fullscreen", true},
        BadInput{"MissingValue", {}, {"--config"}, "--config", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
