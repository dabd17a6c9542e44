// SPDX-License-Identifier: MIT
// The options the launcher takes, and what its help and version say.
#include "launcher/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "launcher/version.h"

namespace {

using launcher::CommandLine;
using Action = launcher::CommandLine::Action;

// Puts a program path in front, as the first element of a real argument array, so that the cases
// list only what a user types after the name. The vector is taken by value because of that
// insertion, and the array passed on holds exactly argc pointers with no null after them: {"-h"}
// becomes two entries and argc 2.
CommandLine Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "/usr/bin/zantolo");
  return launcher::ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// One command line with its expected outcome. configFile is compared for every action but kBad,
// which is why HelpWins expects x.toml although the help is shown.
struct Case {
  const char* name;
  std::vector<const char*> arguments;
  Action action;
  std::string configFile;
  std::string error;  // a part of the message, for kBad
};
// GoogleTest finds this by argument-dependent lookup and shows a case by its name. Without it a
// failure would print the bytes of the struct.
void PrintTo(const Case& value, std::ostream* out) {
  *out << value.name;
}

class Options : public ::testing::TestWithParam<Case> {};

TEST_P(Options, AreUnderstoodOrRefused) {
  const CommandLine line = Parse(GetParam().arguments);
  EXPECT_EQ(line.action, GetParam().action) << line.error;
  // A refused line is judged by its message alone; the config file parsed up to then is not
  // compared. A new kBad case needs a text in error, because an empty one is found in every
  // message.
  if (GetParam().action == Action::kBad) {
    EXPECT_NE(line.error.find(GetParam().error), std::string::npos) << line.error;
  } else {
    EXPECT_EQ(line.configFile, GetParam().configFile);
    EXPECT_EQ(line.error, "");
  }
}

// The last argument turns name into the test's name, so each name has to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Options,
    ::testing::Values(
        Case{"None", {}, Action::kRun, "", ""},
        Case{"Config", {"--config", "my.toml"}, Action::kRun, "my.toml", ""},
        Case{"ConfigWithEquals", {"--config=a b.toml"}, Action::kRun, "a b.toml", ""},
        Case{"ShortConfig", {"-c", "/etc/z.toml"}, Action::kRun, "/etc/z.toml", ""},
        Case{"Help", {"--help"}, Action::kShowHelp, "", ""},
        Case{"ShortHelp", {"-h"}, Action::kShowHelp, "", ""},
        Case{"Version", {"--version"}, Action::kShowVersion, "", ""},
        Case{"HelpWins", {"--config", "x.toml", "--help"}, Action::kShowHelp, "x.toml", ""},
        Case{"UnknownOption", {"--fullscreen"}, Action::kBad, "", "--fullscreen"},
        Case{"UnknownShortOption", {"-x"}, Action::kBad, "", "-x"},
        Case{"Argument", {"fzero.sfc"}, Action::kBad, "", "fzero.sfc"},
        Case{"MissingValue", {"--config"}, Action::kBad, "", "--config"},
        Case{"EmptyValue", {"--config", ""}, Action::kBad, "", "empty"},
        Case{"TwoConfigs", {"--config", "a", "--config", "b"}, Action::kBad, "", "--config"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Help, NamesTheOptionsKeysConfigPlacesKeysAndExitCodes) {
  // The path stands for the user's own config file, and has to come back as the third place in the
  // list.
  const std::string help = launcher::HelpText("/home/someone/.config/zantolo/zantolo.toml");
  // These are looked for as exact pieces, line breaks included: the one that starts with "the"
  // fixes both the wrap and the five spaces of indent after it.
  for (const char* part : {"Usage: zantolo",
                           "-c,--config FILE",
                           "--version",
                           "-h,--help",
                           "1 or keypad 1",
                           "2 or keypad 2",
                           "Escape",
                           "1. the FILE given with --config",
                           "2. zantolo.toml in the working directory",
                           "3. /home/someone/.config/zantolo/zantolo.toml",
                           "[player]",
                           "program = \"vsid.exe\"",
                           "parameters = \"-soundvolume 80 152.sid\"",
                           "[emulator]",
                           "program = \"zsnesw.exe\"",
                           "windowed = \"-v 5 fzero.sfc\"",
                           "full_screen = \"-v 19 fzero.sfc\"",
                           "0  the user's ways out",
                           "1  a failure",
                           "the\n     emulator could not be started",
                           "at most 1 MB",
                           "2  a bad command line or config file"}) {
    // An EXPECT in the loop goes on after a miss, so one run lists every missing piece.
    EXPECT_NE(help.find(part), std::string::npos) << "missing: " << part << "\n" << help;
  }
  // An empty path drops the third entry, number included. The search covers the whole text, so "3.
  // " may not turn up anywhere else in the help either.
  EXPECT_EQ(launcher::HelpText("").find("3. "), std::string::npos) << "no home, no third place";
}

TEST(Version, IsTheTitleAndTheCommit) {
  EXPECT_EQ(launcher::VersionText(),
            "Zantolo V0.9A (commit " + std::string(launcher::BuildCommit()) + ")");
  // Either the word unknown or exactly 12 lower-case hexadecimal digits: 0123456789ab passes,
  // while 0123456789AB fails at its A.
  const std::string commit(launcher::BuildCommit());
  EXPECT_TRUE(
      commit == "unknown" ||
      (commit.size() == 12 && commit.find_first_not_of("0123456789abcdef") == std::string::npos))
      << commit;
}

// Compares the whole text, so any change of wording, and the newline at the end, has to be made
// here as well.
TEST(Usage, ShowsTheOptionsAndWhereToReadMore) {
  EXPECT_EQ(launcher::UsageText(),
            "Usage: zantolo [--config FILE] [--help] [--version]\n"
            "Run 'zantolo --help' for the keys, the config file and the exit codes.\n");
}

}  // namespace
