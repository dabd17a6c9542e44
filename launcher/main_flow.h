// SPDX-License-Identifier: MIT
// The launcher's whole flow: start-up, the frame loop until the user's choice, the exits and
// the end step.
#pragma once

#include <string>

#include "host/host.h"
#include "launcher/launch_settings.h"

namespace launcher {

struct LauncherState {
  host::ProgramHandle player = 0;
  int lastEvent = 0;
  std::string emulatorParameters;
  LaunchSettings settings;
};

// Runs the launcher with the given programs and parameters to its end; the exit code: 0 for the
// user's ways out, 1 when the window or the graphics could not be opened, the display was lost or
// the emulator chosen could not be started. A program that cannot be started is named on
// standard error with the system's reason.
int RunLauncher(const LaunchSettings& settings = {});

}  // namespace launcher
