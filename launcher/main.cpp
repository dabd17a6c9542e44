// SPDX-License-Identifier: MIT
// Zantolo: the title screen and launcher. Without arguments it runs with the built-in settings
// or those of the first config file found; --help tells the options, keys and exit codes.
#include <iostream>

#include "host/host.h"
#include "launcher/command_line.h"
#include "launcher/config_search.h"
#include "launcher/main_flow.h"
#include "launcher/version.h"

namespace {

// Nothing has been started when the command line or the config file is refused.
constexpr int kExitBadInput = 2;

}  // namespace

int main(int argc, char** argv) {
  const launcher::CommandLine line = launcher::ParseCommandLine(argc, argv);
  switch (line.action) {
    case launcher::CommandLine::Action::kShowHelp:
      std::cout << launcher::HelpText(host::UserConfigFile());
      return 0;
    case launcher::CommandLine::Action::kShowVersion:
      std::cout << launcher::VersionText() << '\n';
      return 0;
    case launcher::CommandLine::Action::kBad:
      std::cerr << "zantolo: " << line.error << '\n' << launcher::UsageText();
      return kExitBadInput;
    case launcher::CommandLine::Action::kRun:
      break;
  }
  const launcher::LoadedSettings loaded =
      launcher::LoadSettings(line.configFile, host::UserConfigFile());
  if (loaded.error) {
    std::cerr << "zantolo: " << loaded.error->message << '\n';
    return kExitBadInput;
  }
  return launcher::RunLauncher(loaded.settings);
}
