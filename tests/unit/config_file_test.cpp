// SPDX-License-Identifier: MIT
// The config file's reader: which keys change which setting, and the one message every kind of
// bad input gives, with the file, the line and the key.
#include "launcher/config_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <regex>
#include <sstream>
#include <ostream>
#include <string>

#include "launcher/printable_text.h"

namespace {

using launcher::ApplyConfigFile;
using launcher::ApplyConfigText;
using launcher::LaunchSettings;

// Builds an expected result from the defaults and one change, so a case names only the settings
// its file touches and follows the defaults if they move. The parameter is a plain function
// pointer, so the lambdas passed to it cannot capture anything.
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

// A config text that has to be accepted, with the complete settings that result when it is applied
// to the defaults. A key missing from the text is therefore checked too: expected holds its
// default.
struct GoodFile {
  const char* name;
  std::string text;
  LaunchSettings expected;
};
// Keeps failure output to the case's name instead of the bytes of the struct.
void PrintTo(const GoodFile& value, std::ostream* out) {
  *out << value.name;
}

class GoodFiles : public ::testing::TestWithParam<GoodFile> {};

// Applies the text to fresh defaults and compares field by field, so a failure names the setting
// that went wrong rather than showing two whole structs.
TEST_P(GoodFiles, GiveTheirValuesAndLeaveTheRestAtTheDefaults) {
  LaunchSettings settings;
  const auto error = ApplyConfigText(GetParam().text, "test.toml", settings);
  // Stops here on an error, since the comparisons below would only add noise. The message is read
  // only when the check fails, which is when error holds a value.
  ASSERT_FALSE(error.has_value()) << error->message;
  EXPECT_EQ(settings.playerProgram, GetParam().expected.playerProgram);
  EXPECT_EQ(settings.playerParameters, GetParam().expected.playerParameters);
  EXPECT_EQ(settings.emulatorProgram, GetParam().expected.emulatorProgram);
  EXPECT_EQ(settings.windowedParameters, GetParam().expected.windowedParameters);
  EXPECT_EQ(settings.fullScreenParameters, GetParam().expected.fullScreenParameters);
}

// The expected values in EveryKey follow the member order of LaunchSettings: player program and
// parameters, then emulator program, windowed and full-screen parameters. A key set to an empty
// string is a value of its own and replaces the default; only a key that is absent, or an empty
// table, leaves the default standing.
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
                   // The inline table gives two of the emulator's three keys, so the full-screen
                   // parameters have to stay at the default, just as with a [emulator] header.
                   s.playerProgram = "p";
                   s.emulatorProgram = "e";
                   s.windowedParameters = "w";
                 })},
        GoodFile{"ByteOrderMarkAndWindowsLineEnds", "\xEF\xBB\xBF[player]\r\nprogram = \"p\"\r\n",
                 With([](LaunchSettings& s) { s.playerProgram = "p"; })},
        // Outside ASCII only within strings and comments, as TOML has it.
        GoodFile{"NonAsciiInStringsAndComments",
                 "# Musik f\xC3\xBCr den Titel \xE2\x99\xAA\n[player]\n"
                 "program = \"/home/jos\xC3\xA9/sid\" # \xC3\xA9\nparameters = '\xE2\x82\xAC'\n",
                 With([](LaunchSettings& s) {
                   // Non-ASCII text has to arrive as the same UTF-8 bytes that stand in the file:
                   // é as C3 A9 here, the euro sign below as E2 82 AC.
                   s.playerProgram = "/home/jos\xC3\xA9/sid";
                   s.playerParameters = "\xE2\x82\xAC";
                 })},
        GoodFile{"MultiLineStringsWithQuotesInside",
                 R"([player]
parameters = """a "b" \"é"""""
[emulator]
windowed = '''-o "C:\x y" ''é'''' # é
full_screen = """
two lines"""
)",
                 With([](LaunchSettings& s) {
                   // After the é the file has five double quotes. The last three close the string,
                   // so the first two belong to the value, next to the escaped quote before the é.
                   s.playerParameters = "a \"b\" \"\xC3\xA9\"\"";
                   // The same rule for a literal string: of the four apostrophes after the é, one
                   // is content and three close. Backslashes are not escapes there, so C:\x stays
                   // as written.
                   s.windowedParameters = "-o \"C:\\x y\" ''\xC3\xA9'";
                   // TOML drops a line break that comes directly after the opening quotes, so the
                   // value starts with the word two and not with a newline.
                   s.fullScreenParameters = "two lines";
                 })},
        GoodFile{"QuotedKeysAndALineEndingBackslash",
                 "[ \"player\" ]\n\"program\" = \"p\"\n[emulator]\n'windowed' = \"\"\"a \\\n"
                 "    b\xC3\xA9\"\"\"\n",
                 With([](LaunchSettings& s) {
                   s.playerProgram = "p";
                   // A backslash at the end of a line removes the line break and the indent of the
                   // next line. The blank in front of the backslash stays, which gives one space
                   // between a and b.
                   s.windowedParameters = "a b\xC3\xA9";
                 })},
        GoodFile{"TabsAndControlsWrittenAsEscapes", "[player]\nparameters =\t\"a\tb\\u001b\"\n",
                 With([](LaunchSettings& s) { s.playerParameters = "a\tb\x1b"; })}),
    [](const auto& info) { return std::string(info.param.name); });

// A config text that has to be refused, with the one message it gives. A broken rule about keys
// and values reads file:line: key: reason; text that is not acceptable TOML reads
// file:line:column: syntax error: reason.
struct BadFile {
  const char* name;
  std::string text;
  // The whole message, or a pattern if pattern is set. The column of a date without a full time
  // depends on what follows it: in program = 1979-05-27 1 it is 21, the blank right after the
  // date, but in program = 1979-05-27T:07 it is 25, just past the last digit.
  std::string message;
  bool pattern = false;  // message is a regular expression (the parser's own words follow)
};
void PrintTo(const BadFile& value, std::ostream* out) {
  *out << value.name;
}

class BadFiles : public ::testing::TestWithParam<BadFile> {};

// Each text is applied under a name with a folder in it, which has to come back unchanged at the
// start of the message.
TEST_P(BadFiles, GiveOneMessageWithTheFileTheLineAndTheKeyAndChangeNothing) {
  // Every setting away from its default, so that one a bad file rewrote, even to the default,
  // shows.
  const LaunchSettings before{"player before", "player parameters before", "emulator before",
                              "windowed before", "full screen before"};
  LaunchSettings settings = before;
  const auto error = ApplyConfigText(GetParam().text, "dir/test.toml", settings);
  ASSERT_TRUE(error.has_value());
  const std::string& expected = GetParam().message;
  // regex_search accepts a match anywhere in the message, so a pattern has to begin with ^ to tie
  // the file and line to the start. Patterns serve the cases where part of the wording is the TOML
  // parser's and not the launcher's.
  if (GetParam().pattern)
    EXPECT_TRUE(std::regex_search(error->message, std::regex(expected))) << error->message;
  else
    EXPECT_EQ(error->message, expected);
  // Holds for the pattern cases too, where the parser's words or an echoed key could bring in a
  // line break.
  EXPECT_EQ(error->message.find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(settings, before) << "a bad file must change nothing";
}

// Columns count characters, not bytes: in program = "é" é the opening quote is column 11 and the
// last é column 15, although it is the 16th byte. A byte order mark takes a column as well, which
// puts the # of [[ # in column 5. NulByte is joined from pieces because a std::string made from a
// literal would end at the NUL. LongKey expects nine fewer k than kEchoLimit, as "emulator."
// counts towards the limit.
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
                "^dir/test\\.toml:3:[0-9]+: syntax error: .*program", true},
        // Every kind of value has its name.
        BadFile{"Float", "[emulator]\nwindowed = 5.5\n",
                "dir/test.toml:2: emulator.windowed: must be a string in quotes, not a number"},
        BadFile{"Date", "[emulator]\nfull_screen = 1979-05-27\n",
                "dir/test.toml:2: emulator.full_screen: must be a string in quotes, not a date or "
                "time"},
        BadFile{"Time", "[player]\nparameters = 07:32:00\n",
                "dir/test.toml:2: player.parameters: must be a string in quotes, not a date or "
                "time"},
        BadFile{"DateTime", "[player]\nprogram = 1979-05-27T07:32:00Z\n",
                "dir/test.toml:2: player.program: must be a string in quotes, not a date or time"},
        BadFile{"InlineTable", "[emulator]\nprogram = { path = \"e\" }\n",
                "dir/test.toml:2: emulator.program: must be a string in quotes, not a table"},
        // A NUL would silently cut the program's name or an argument short.
        BadFile{"NulInAValue", "[player]\nprogram = \"/usr/bin/a\\u0000junk\"\n",
                "dir/test.toml:2: player.program: must not hold a NUL character"},
        BadFile{"NulInParameters", "[emulator]\n\nwindowed = \"a\\u0000b\"\n",
                "dir/test.toml:3: emulator.windowed: must not hold a NUL character"},
        // What the TOML library must not see is refused before it, where it stands.
        BadFile{"CombiningMarkAlone", "\xCC\xAA",
                "dir/test.toml:1:1: syntax error: a non-ASCII character outside a quoted string "
                "or a comment"},
        BadFile{"NonAsciiBareKey", "[player]\nprog\xC3\xA9 = \"x\"\n",
                "dir/test.toml:2:5: syntax error: a non-ASCII character outside a quoted string "
                "or a comment"},
        BadFile{"NonAsciiAfterAString", "[player]\nprogram = \"\xC3\xA9\" \xC3\xA9\n",
                "dir/test.toml:2:15: syntax error: a non-ASCII character outside a quoted string "
                "or a comment"},
        BadFile{"ControlCharacterInATableName", "[\x16]\n",
                "dir/test.toml:1:2: syntax error: a control character (U+0016) is not allowed"},
        BadFile{"ControlCharacterInAComment", "# a\x1b[31m\n",
                "dir/test.toml:1:4: syntax error: a control character (U+001B) is not allowed"},
        BadFile{"NulByte", std::string("[player]\nprogram = \"a") + '\0' + "b\"\n",
                "dir/test.toml:2:13: syntax error: a control character (U+0000) is not allowed"},
        BadFile{"LoneCarriageReturn", "[player]\rprogram = \"p\"\n",
                "dir/test.toml:1:9: syntax error: a control character (U+000D) is not allowed"},
        BadFile{"NotUtf8InAString", "[player]\nprogram = \"\xFF\"\n",
                "dir/test.toml:2:12: syntax error: a byte that is not UTF-8"},
        BadFile{"OverlongUtf8InAComment", "# \xC0\xAF\n",
                "dir/test.toml:1:3: syntax error: a byte that is not UTF-8"},
        BadFile{"SurrogateInAString", "[player]\nprogram = '\xED\xA0\x80'\n",
                "dir/test.toml:2:12: syntax error: a byte that is not UTF-8"},
        BadFile{"TableNameBeginningWithASign", "[&]\n",
                "dir/test.toml:1:2: syntax error: a table's name must begin with a letter, a "
                "digit, '-', '_' or a quote"},
        BadFile{"CommentInATableBracket", "\xEF\xBB\xBF[[ #\n",
                "dir/test.toml:1:5: syntax error: a table's name must begin with a letter, a "
                "digit, '-', '_' or a quote"},
        BadFile{"BraceAsAnArraysElement", "[player]\nprogram = [\"a\",\n  }\n",
                "dir/test.toml:3:3: syntax error: a '}' where a value must begin"},
        BadFile{"QuoteInsideANumber", "[player]\nprogram = 011[\"\xC3\xA9\"]\n",
                "dir/test.toml:2:15: syntax error: a quote where no string may begin"},
        BadFile{"DateAndALoneDigit", "[player]\nprogram = 1979-05-27 1\n",
                "dir/test.toml:2:21: syntax error: a date followed by no full time"},
        BadFile{"QuoteInTheTimeAfterADate", "[player]\nprogram = 1979-05-27 1\"\xC3\xA9\"\n",
                "dir/test.toml:2:23: syntax error: a quote where no string may begin"},
        BadFile{"DateThenTAndNoTime", "[player]\nprogram = 1979-05-27T:07\n",
                "dir/test.toml:2:25: syntax error: a date followed by no full time"},
        BadFile{"DateThenTAtTheEnd", "[player]\nprogram = 1979-05-27t",
                "dir/test.toml:2:22: syntax error: a date followed by no full time"},
        BadFile{"NonAsciiAfterABackslash", "[player]\nprogram = \"\"\"\\\xC3\xA9\"\"\"\n",
                "dir/test.toml:2:15: syntax error: a non-ASCII character right after a "
                "backslash"},
        BadFile{"NonAsciiAfterALineEndingBackslash",
                "[player]\nprogram = \"\"\"a \\  \n\n  \xCC\xAA\"\"\"\n",
                "dir/test.toml:4:3: syntax error: a non-ASCII character first after a "
                "line-ending backslash"},
        // What the guard lets through is still judged by the parser and the keys' rules.
        BadFile{"DateAndTimeWithASpace", "[emulator]\nwindowed = 1979-05-27 07:32:00\n",
                "dir/test.toml:2: emulator.windowed: must be a string in quotes, not a date or "
                "time"},
        BadFile{"ArrayOfStringsOverLines", "[player]\nparameters = [\n  \"a\", # one\n  'b',\n]\n",
                "dir/test.toml:2: player.parameters: must be a string in quotes, not an array"},
        // A key is echoed with its controls escaped and cut short, so the message stays one
        // clean line.
        BadFile{"KeyWithControls", "[player]\n\"a\\nb\\u001b[2J\\u0085\" = \"x\"\n",
                "dir/test.toml:2: player.a\\nb\\x1b[2J\\u0085: unknown key; the keys of [player] "
                "are program and parameters"},
        BadFile{"LongKey", "[emulator]\n" + std::string(10000, 'k') + " = \"x\"\n",
                "dir/test.toml:2: emulator." + std::string(launcher::kEchoLimit - 9, 'k') +
                    "...: unknown key; the keys of [emulator] are program, windowed and "
                    "full_screen"},
        BadFile{
            "LongKeyInTheParsersOwnWords",
            "\"" + std::string(10000, 'k') + "\" = 1\n\"" + std::string(10000, 'k') + "\" = 2\n",
            "^dir/test\\.toml:2:[0-9]+: syntax error: [^']*'\"?k{59,60}\\.\\.\\.'?$", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each test a folder of its own for real files, since ApplyConfigFile is judged by what it
// finds on disk. The folder goes again after the test, whether it passed or failed.
class ConfigFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the tests of one run apart, even if they run side by side. The seed is
    // 0 unless the tests are shuffled.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("zantolo-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // Removes the pipe along with the files. If it stayed, mkfifo would fail in the next run,
  // because the name would already exist.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(ConfigFiles, AFileIsReadWhole) {
  const std::string path = (folder_ / "zantolo.toml").string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is read back. The other tests here write their files the same way.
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
  // The reason after the second colon is the system's own text for a missing file.
  EXPECT_EQ(gone->message, missing + ": cannot be read: No such file or directory");

  const auto folder = ApplyConfigFile(folder_.string(), settings);
  ASSERT_TRUE(folder.has_value());
  // A folder gets a reason in the launcher's words, not a system error text.
  EXPECT_EQ(folder->message, folder_.string() + ": cannot be read: it is a folder");
  // Both refusals used the same settings, so this one comparison shows that neither of them
  // changed anything.
  EXPECT_EQ(settings, LaunchSettings{});
}

// Whatever a name stands for, the answer comes at once: a pipe is not opened (it would block
// until a writer came), a device is not read (it may never end), a read that fails is a refusal.
TEST_F(ConfigFiles, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  const std::string pipe = (folder_ / "zantolo.toml").string();
  // Readable and writable by the owner, so that a refusal cannot come from missing permission. No
  // writer is attached, which is what would make an ordinary open for reading wait.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string message;
  };
  // The pipe and the devices are told apart by their kind and refused with it. /proc/self/mem is
  // different: it presents itself as a regular file, passes that check and fails only when it is
  // read from its start, so it covers the error path of the read.
  const Case cases[] = {
      {pipe, pipe + ": cannot be read: it is a pipe, not a file"},
      {"/dev/zero", "/dev/zero: cannot be read: it is a device, not a file"},
      {"/dev/urandom", "/dev/urandom: cannot be read: it is a device, not a file"},
      {"/dev/full", "/dev/full: cannot be read: it is a device, not a file"},
      {"/proc/self/mem", "/proc/self/mem: cannot be read: Input/output error"},
  };
  for (const Case& c : cases) {
    // launch::async forces a thread of its own. A deferred call would not start until get, and
    // wait_for would return at once without having measured anything. Capturing c by reference is
    // fine because get is called within the same turn of the loop.
    auto answer = std::async(std::launch::async, [&c] {
      LaunchSettings settings;
      return ApplyConfigFile(c.path, settings);
    });
    // Ten seconds is only an upper bound for a reader that hangs; a prompt answer ends the wait as
    // soon as it is there.
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Opening the pipe for writing releases a reader stuck in its open, and closing it again
      // gives that reader an end of file. Otherwise get below would wait for ever and the failure
      // would never be reported.
      std::ofstream(pipe) << "";  // lets a reader that opened the pipe go on
      ADD_FAILURE() << c.path << " blocked the reader";
    }
    const auto error = answer.get();
    // Has to be an ASSERT, because the next line reads through error.
    ASSERT_TRUE(error.has_value()) << c.path;
    EXPECT_EQ(error->message, c.message);
  }
}

TEST_F(ConfigFiles, AFileOverTheLimitIsRefusedWithoutBeingReadWhole) {
  const std::string huge = (folder_ / "huge.toml").string();
  std::ofstream(huge).close();
  // The ull suffix is needed: 20 << 30 is 21,474,836,480, which does not fit a 32-bit int. Growing
  // the file this way writes no data, and a reader that tried to load it all would show up by its
  // time and memory.
  std::filesystem::resize_file(huge, 20ull << 30);            // 20 GB, sparse
  const std::string over = (folder_ / "over.toml").string();  // one byte over
  // Two characters for "# " plus the limit less one make the limit plus one. The text is a single
  // comment, valid as TOML, so size is the only ground for refusing it.
  std::ofstream(over) << "# " << std::string(launcher::kConfigFileLimit - 1, 'x');
  for (const std::string& path : {huge, over}) {
    LaunchSettings settings;
    const auto error = ApplyConfigFile(path, settings);
    ASSERT_TRUE(error.has_value()) << path;
    EXPECT_EQ(error->message, path + ": cannot be read: it is larger than the limit of 1 MB");
  }
  // The limit itself is allowed.
  const std::string full = (folder_ / "full.toml").string();
  // Two characters, the limit less three and the line break add up to the limit exactly.
  std::ofstream(full) << "# " << std::string(launcher::kConfigFileLimit - 3, 'x') << '\n';
  // Guards the sum above: if it came out smaller, the test would pass without touching the
  // boundary.
  ASSERT_EQ(std::filesystem::file_size(full), launcher::kConfigFileLimit);
  LaunchSettings settings;
  const auto error = ApplyConfigFile(full, settings);
  EXPECT_FALSE(error.has_value()) << error->message;
}

TEST_F(ConfigFiles, ANameWithControlsIsShownEscaped) {
  // The newline and the escape byte are really part of the file's name. Only the message may alter
  // them; the file has to be opened under the raw name.
  const std::string name = (folder_ / "a\nb\x1b[2J.toml").string();
  std::ofstream(name) << "[sound]\n";
  LaunchSettings settings;
  const auto error = ApplyConfigFile(name, settings);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, folder_.string() +
                                "/a\\nb\\x1b[2J.toml:1: sound: unknown table; the tables are "
                                "[player] and [emulator]");
}

// The config examples shipped and shown to users must stay valid.
std::vector<std::string> TomlBlocks(const std::string& markdown) {
  std::vector<std::string> blocks;
  std::istringstream lines(markdown);
  std::string line, block;
  // True between an opening and a closing fence. Fences are compared as whole lines, so an
  // indented one, or one with a blank after it, is taken as ordinary text.
  bool inside = false;
  while (std::getline(lines, line)) {
    if (!inside && line == "```toml") {
      inside = true;
      block.clear();
    } else if (inside && line == "```") {
      inside = false;
      blocks.push_back(block);
    } else if (inside) {
      // getline strips the line break, so it is put back; the lines in an error message then count
      // from the first line of the block.
      block += line + "\n";
    }
  }
  // A block is stored only at its closing fence, so one still open at the end of the text is left
  // out.
  return blocks;
}

// A file that cannot be opened gives an empty string and no error. For the README that means no
// blocks, and the test below fails on its two program checks instead of passing on nothing.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ConfigExamples, TheReadmesExamplesAreValidAndNameTheRealProgramsByTheirFullPaths) {
  // ZANTOLO_SOURCE_DIR has to be a string literal, as it is joined to the path by the compiler.
  const std::vector<std::string> blocks = TomlBlocks(ReadWhole(ZANTOLO_SOURCE_DIR "/README.md"));
  bool player = false, emulator = false;
  for (const std::string& block : blocks) {
    // Fresh defaults for each block, so every example has to be valid by itself and cannot lean on
    // the one before.
    LaunchSettings settings;
    const auto error = ApplyConfigText(block, "README.md", settings);
    EXPECT_FALSE(error.has_value()) << error->message << "\n" << block;
    // Gathered over all the blocks, because one example may set only the player and another only
    // the emulator.
    player = player || settings.playerProgram == "/usr/bin/sidplayfp";
    emulator = emulator || settings.emulatorProgram == "/usr/games/mednafen";
  }
  EXPECT_TRUE(player) << "no example for sidplayfp";
  EXPECT_TRUE(emulator) << "no example for mednafen";
}

TEST(ConfigExamples, TheInstalledExampleIsValidAndHoldsTheDefaults) {
  LaunchSettings settings;
  // Moves one setting off its default first, so the comparison at the end shows that the file
  // itself writes that value back.
  settings.playerProgram = "changed";
  const auto error = ApplyConfigFile(ZANTOLO_SOURCE_DIR "/packaging/zantolo.toml", settings);
  ASSERT_FALSE(error.has_value()) << error->message;
  EXPECT_EQ(settings, LaunchSettings{});
}

}  // namespace
