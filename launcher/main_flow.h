// The launcher's whole flow: start-up, the frame loop until the user's choice, the exits and
// the end step.
#pragma once

#include <string>

#include "host/host.h"

namespace launcher {

struct LauncherState {
  host::ProgramHandle player = 0;
  int lastEvent = 0;
  std::string emulatorParameters;
};

// Runs the launcher to its end; the exit code, always 0.
int RunLauncher();

}  // namespace launcher
