// SPDX-License-Identifier: MIT
#include "launcher/command_line.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "launcher/config_search.h"
#include "launcher/launch_settings.h"
#include "launcher/version.h"

namespace launcher {
namespace {

constexpr const char* kProgramName = "zantolo";
// CLI11 prints it as it is, above the usage line.
constexpr const char* kDescription =
    "Zantolo V0.9A: the animated title screen and launcher for one game on one emulator.\n"
    "It plays the title tune, shows the title screen and starts the emulator on the key pressed.";

constexpr const char* kKeys = R"(Keys (they count even while another window has the focus):
  1 or keypad 1       stop the music, start the emulator in a window
  2 or keypad 2       stop the music, start the emulator in full screen
  Escape, close box   stop the music and quit
)";

constexpr const char* kProgramsNote =
    R"(Every key is optional. A program is looked up in the working directory, then on PATH; its
parameters are split into arguments as a Windows command line is, never by a shell. A player
that cannot be started is named on standard error, and the title screen runs without music.
The file is at most 1 MB.
)";

constexpr const char* kExitCodes = R"(
Exit codes:
  0  the user's ways out: Escape, the close box, keys 1 and 2, SIGINT, SIGTERM, SIGHUP
  1  a failure: the window or the graphics could not be opened, the display was lost, or the
     emulator could not be started (standard error says why)
  2  a bad command line or config file; nothing was started
)";

// A TOML basic string.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // In a TOML basic string a backslash starts an escape and a quote ends the text, so C:\emu has
    // to be shown as "C:\\emu" to be usable when copied into a config file.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// "  key = "value"    # comment", the comments lined up.
std::string KeyLine(const std::string& key, const std::string& value, const std::string& comment) {
  constexpr size_t kCommentColumn = 42;
  std::string line = "  " + key + " = " + Quoted(value);
  if (!comment.empty()) {
    // Program "x" gives a 15-character line, so 27 spaces put the # at offset 42. A line of 42
    // characters or more still gets one space before it.
    const size_t pad = line.size() < kCommentColumn ? kCommentColumn - line.size() : 1;
    line += std::string(pad, ' ') + "# " + comment;
  }
  return line + "\n";
}

std::string ConfigSection(const std::string& userConfigFile) {
  const LaunchSettings defaults;
  std::string text = "\nConfig file (TOML); the first of these that exists is read:\n";
  text += "  1. the FILE given with --config (then it must exist)\n";
  text += std::string("  2. ") + kWorkingDirectoryConfig + " in the working directory\n";
  if (!userConfigFile.empty()) text += "  3. " + userConfigFile + "\n";
  text += "Its keys, with their defaults:\n";
  text += "  [player]\n";
  // Key and table names repeat those in config_file.cpp's kKeys; a key added there needs a line
  // here too.
  text += KeyLine("program", defaults.playerProgram, "\"\" = no music");
  text += KeyLine("parameters", defaults.playerParameters, "");
  text += "  [emulator]\n";
  text += KeyLine("program", defaults.emulatorProgram, "");
  text += KeyLine("windowed", defaults.windowedParameters, "key 1");
  text += KeyLine("full_screen", defaults.fullScreenParameters, "key 2");
  return text + kProgramsNote;
}

// The options as CLI11 sees them; configFile receives --config.
std::unique_ptr<CLI::App> MakeParser(std::string& configFile) {
  auto app = std::make_unique<CLI::App>(kDescription, kProgramName);
  app->set_help_flag("-h,--help", "Print this help and exit");
  app->set_version_flag("--version", VersionText(),
                        "Print the version and the commit it was built from, and exit");
  // CLI11 keeps a reference to configFile and writes to it while parsing, so the string must
  // outlive the parser's use.
  app->add_option("-c,--config", configFile, "Read the settings from FILE (see below)")
      ->type_name("FILE");
  return app;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  const auto app = MakeParser(line.configFile);
  try {
    app->parse(argc, argv);
    // An empty configFile means "not given" to LoadSettings, so --config "" would quietly fall
    // back to the search; the count tells the two apart.
    if (app->count("--config") != 0 && line.configFile.empty()) {
      line.action = CommandLine::Action::kBad;
      line.error = "--config: the file name is empty";
    }
  } catch (const CLI::CallForHelp&) {
    // CLI11 reports --help and --version by throwing types derived from ParseError, so their
    // handlers must come before the general one.
    line.action = CommandLine::Action::kShowHelp;
  } catch (const CLI::CallForVersion&) {
    line.action = CommandLine::Action::kShowVersion;
  } catch (const CLI::ParseError& error) {
    line.action = CommandLine::Action::kBad;
    line.error = error.what();
  }
  return line;
}

std::string UsageText() {
  return std::string("Usage: ") + kProgramName + " [--config FILE] [--help] [--version]\n" +
         "Run '" + kProgramName + " --help' for the keys, the config file and the exit codes.\n";
}

std::string HelpText(const std::string& userConfigFile) {
  // Only gives the option something to bind to; nothing is parsed here.
  std::string configFile;
  const auto app = MakeParser(configFile);
  return app->help() + kKeys + ConfigSection(userConfigFile) + kExitCodes;
}

}  // namespace launcher
