// SPDX-License-Identifier: MIT
// What the launcher starts: the music player, and the emulator in one of its two video modes.
// The defaults are the built-in texts; a config file may replace any of them.
#pragma once

#include <string>

#include "assets/texts.h"

namespace launcher {

struct LaunchSettings {
  std::string playerProgram{assets::kPlayerProgram};  // empty: no music
  std::string playerParameters{assets::kPlayerParameters};
  std::string emulatorProgram{assets::kEmulatorProgram};            // empty: keys 1 and 2 just end
  std::string windowedParameters{assets::kWindowedParameters};      // key 1
  std::string fullScreenParameters{assets::kFullScreenParameters};  // key 2

  bool operator==(const LaunchSettings&) const = default;
};

}  // namespace launcher
