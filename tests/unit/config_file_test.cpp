// The config file's reader: which keys change which setting, and the one message every kind of
// bad input gives, with the file, the line and the key.
#include "launcher/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <ostream>
#include <string>

namespace {

using launcher::ApplyConfigFile;
using launcher::ApplyConfigText;
using launcher::LaunchSettings;

LaunchSettings With(void (*change)(LaunchSettings&)) {
  LaunchSettings settings;
  change(settings);
  return settings;
}

}  // namespace

namespace launcher {
// Internal linkage: other test files of the program may print settings their own way.
static void PrintTo(const LaunchSettings& value, std::ostream* out) {
  *out << "{" << value.playerProgram << " | " << value.playerParameters << " | "
       << value.emulatorProgram << " | " << value.windowedParameters << " | "
       << value.fullScreenParameters << "}";
}
}  // namespace launcher

namespace {

struct GoodFile {
  const char* name;
  std::string text;
  LaunchSettings expected;
};
void PrintTo(const GoodFile& value, std::ostream* out) {
  *out << value.name;
}

class GoodFiles : public ::testing::TestWithParam<GoodFile> {};

TEST_P(GoodFiles, GiveTheirValuesAndLeaveTheRestAtTheDefaults) {
  LaunchSettings settings;
  const auto error = ApplyConfigText(GetParam().text, "test.toml", settings);
  ASSERT_FALSE(error.has_value()) << error->message;
  EXPECT_EQ(settings.playerProgram, GetParam().expected.playerProgram);
  EXPECT_EQ(settings.playerParameters, GetParam().expected.playerParameters);
  EXPECT_EQ(settings.emulatorProgram, GetParam().expected.emulatorProgram);
  EXPECT_EQ(settings.windowedParameters, GetParam().expected.windowedParameters);
  EXPECT_EQ(settings.fullScreenParameters, GetParam().expected.fullScreenParameters);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GoodFiles,
    ::testing::Values(
        GoodFile{"Empty", "", LaunchSettings{}},
        GoodFile{"CommentsAndEmptyTables", "# nothing yet\n[player]\n\n[emulator] # later\n",
                 LaunchSettings{}},
        GoodFile{"EveryKey",
                 "[player]\nprogram = \"/usr/bin/sidplayfp\"\nparameters = \"152.sid\"\n"
                 "[emulator]\nprogram = \"/usr/games/mednafen\"\n"
                 "windowed = \"-video.fs 0 fzero.sfc\"\nfull_screen = \"-video.fs 1 fzero.sfc\"\n",
                 LaunchSettings{"/usr/bin/sidplayfp", "152.sid", "/usr/games/mednafen",
                                "-video.fs 0 fzero.sfc", "-video.fs 1 fzero.sfc"}},
        GoodFile{"EmptyPlayerMeansNoMusic", "[player]\nprogram = \"\"\n",
                 With([](LaunchSettings& s) { s.playerProgram.clear(); })},
        GoodFile{"EmptyParameters", "[emulator]\nwindowed = ''\n",
                 With([](LaunchSettings& s) { s.windowedParameters.clear(); })},
        GoodFile{"OneKeyOfTheEmulator", "[emulator]\nfull_screen = \"-v 19 other.sfc\"\n",
                 With([](LaunchSettings& s) { s.fullScreenParameters = "-v 19 other.sfc"; })},
        GoodFile{
            "LiteralStringWithQuotesAndBackslashes",
            "[player]\nparameters = '-o \"C:\\tunes\\my tune.sid\"'\n",
            With([](LaunchSettings& s) { s.playerParameters = "-o \"C:\\tunes\\my tune.sid\""; })},
        GoodFile{"DottedKeysAndInlineTables",
                 "player.program = \"p\"\nemulator = { program = \"e\", windowed = \"w\" }\n",
                 With([](LaunchSettings& s) {
                   s.playerProgram = "p";
                   s.emulatorProgram = "e";
                   s.windowedParameters = "w";
                 })},
        GoodFile{"ByteOrderMarkAndWindowsLineEnds", "\xEF\xBB\xBF[player]\r\nprogram = \"p\"\r\n",
                 With([](LaunchSettings& s) { s.playerProgram = "p"; })}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFile {
  const char* name;
  std::string text;
  std::string message;
  bool pattern = false;  // message is a regular expression (the parser's own words follow)
};
void PrintTo(const BadFile& value, std::ostream* out) {
  *out << value.name;
}

class BadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFiles, GiveOneMessageWithTheFileTheLineAndTheKeyAndChangeNothing) {
  // Every setting away from its default, so that one a bad file rewrote, even to the default,
  // shows.
  const LaunchSettings before{"player before", "player parameters before", "emulator before",
                              "windowed before", "full screen before"};
  LaunchSettings settings = before;
  const auto error = ApplyConfigText(GetParam().text, "dir/test.toml", settings);
  ASSERT_TRUE(error.has_value());
  const std::string& expected = GetParam().message;
  if (GetParam().pattern)
    EXPECT_TRUE(std::regex_search(error->message, std::regex(expected))) << error->message;
  else
    EXPECT_EQ(error->message, expected);
  EXPECT_EQ(error->message.find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(settings, before) << "a bad file must change nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadFiles,
    ::testing::Values(
        BadFile{"UnknownKey", "[player]\nprogram = \"p\"\nvolume = \"80\"\n",
                "dir/test.toml:3: player.volume: unknown key; the keys of [player] are program "
                "and parameters"},
        BadFile{"MisspeltEmulatorKey", "[emulator]\n\nfullscreen = \"x\"\n",
                "dir/test.toml:3: emulator.fullscreen: unknown key; the keys of [emulator] are "
                "program, windowed and full_screen"},
        BadFile{"UnknownTable", "[player]\nprogram = \"p\"\n\n[sound]\nvolume = 80\n",
                "dir/test.toml:4: sound: unknown table; the tables are [player] and [emulator]"},
        BadFile{"KeyOutsideTheTables", "program = \"vsid.exe\"\n",
                "dir/test.toml:1: program: unknown key outside the tables [player] and "
                "[emulator]"},
        BadFile{"SubTable", "[player.options]\nloud = \"yes\"\n",
                "dir/test.toml:1: player.options: unknown key; the keys of [player] are program "
                "and parameters"},
        BadFile{"Integer", "[emulator]\nwindowed = 5\n",
                "dir/test.toml:2: emulator.windowed: must be a string in quotes, not an integer"},
        BadFile{"Boolean", "[player]\nprogram = false\n",
                "dir/test.toml:2: player.program: must be a string in quotes, not a boolean"},
        BadFile{"Array", "[player]\nparameters = [\"-v\", \"5\"]\n",
                "dir/test.toml:2: player.parameters: must be a string in quotes, not an array"},
        BadFile{"TableWrittenAsAValue", "player = \"vsid.exe\"\n",
                "dir/test.toml:1: player: must be a table, written [player], not a string"},
        BadFile{"ArrayOfTables", "[[emulator]]\nprogram = \"e\"\n",
                "dir/test.toml:1: emulator: must be a table, written [emulator], not an array"},
        BadFile{"UnclosedTable", "[player]\nprogram = \"p\"\n[emulator\n",
                "^dir/test\\.toml:3:[0-9]+: syntax error: ", true},
        BadFile{"UnquotedString", "[emulator]\nwindowed = -v 5 fzero.sfc\n",
                "^dir/test\\.toml:2:[0-9]+: syntax error: ", true},
        BadFile{"DuplicateKey", "[player]\nprogram = \"a\"\nprogram = \"b\"\n",
                "^dir/test\\.toml:3:[0-9]+: syntax error: .*program", true}),
    [](const auto& info) { return std::string(info.param.name); });

class ConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("zantolo-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(ConfigFiles, AFileIsReadWhole) {
  const std::string path = (folder_ / "zantolo.toml").string();
  std::ofstream(path) << "[emulator]\nprogram = \"/usr/games/mednafen\"\n";
  LaunchSettings settings;
  EXPECT_FALSE(ApplyConfigFile(path, settings).has_value());
  EXPECT_EQ(settings.emulatorProgram, "/usr/games/mednafen");
}

TEST_F(ConfigFiles, WhatCannotBeReadIsAnErrorNamingTheFile) {
  LaunchSettings settings;
  const std::string missing = (folder_ / "missing.toml").string();
  const auto gone = ApplyConfigFile(missing, settings);
  ASSERT_TRUE(gone.has_value());
  EXPECT_EQ(gone->message, missing + ": cannot be read: No such file or directory");

  const auto folder = ApplyConfigFile(folder_.string(), settings);
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(folder->message, folder_.string() + ": cannot be read: it is a folder");
  EXPECT_EQ(settings, LaunchSettings{});
}

// The config examples shipped and shown to users must stay valid.
std::vector<std::string> TomlBlocks(const std::string& markdown) {
  std::vector<std::string> blocks;
  std::istringstream lines(markdown);
  std::string line, block;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (!inside && line == "```toml") {
      inside = true;
      block.clear();
    } else if (inside && line == "```") {
      inside = false;
      blocks.push_back(block);
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ConfigExamples, TheReadmesExamplesAreValidAndNameTheRealProgramsByTheirFullPaths) {
  const std::vector<std::string> blocks = TomlBlocks(ReadWhole(ZANTOLO_SOURCE_DIR "/README.md"));
  bool player = false, emulator = false;
  for (const std::string& block : blocks) {
    LaunchSettings settings;
    const auto error = ApplyConfigText(block, "README.md", settings);
    EXPECT_FALSE(error.has_value()) << error->message << "\n" << block;
    player = player || settings.playerProgram == "/usr/bin/sidplayfp";
    emulator = emulator || settings.emulatorProgram == "/usr/games/mednafen";
  }
  EXPECT_TRUE(player) << "no example for sidplayfp";
  EXPECT_TRUE(emulator) << "no example for mednafen";
}

TEST(ConfigExamples, TheInstalledExampleIsValidAndHoldsTheDefaults) {
  LaunchSettings settings;
  settings.playerProgram = "changed";
  const auto error = ApplyConfigFile(ZANTOLO_SOURCE_DIR "/packaging/zantolo.toml", settings);
  ASSERT_FALSE(error.has_value()) << error->message;
  EXPECT_EQ(settings, LaunchSettings{});
}

}  // namespace
