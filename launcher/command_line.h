// SPDX-License-Identifier: MIT
// The program's options: --help, --version and --config FILE. Without any, the launcher runs as
// it always has.
#pragma once

#include <string>

namespace launcher {

struct CommandLine {
  enum class Action { kRun, kShowHelp, kShowVersion, kBad };
  Action action = Action::kRun;
  std::string configFile;  // --config; empty when not given
  std::string error;       // what was wrong, for kBad
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage lines printed after a bad command line.
std::string UsageText();

// The whole --help page; userConfigFile is the per-user config file it names (may be empty).
std::string HelpText(const std::string& userConfigFile);

}  // namespace launcher
