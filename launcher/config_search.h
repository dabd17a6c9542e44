// SPDX-License-Identifier: MIT
// Where the launch settings come from: the file named by --config, else zantolo.toml in the
// working directory, else the user's config file. Only the first file that exists is read; with
// none the built-in settings stand.
#pragma once

#include <optional>
#include <string>

#include "launcher/config_file.h"
#include "launcher/launch_settings.h"

namespace launcher {

inline constexpr const char* kWorkingDirectoryConfig = "zantolo.toml";

struct LoadedSettings {
  LaunchSettings settings;
  std::string file;  // the file read; empty when none was found
  std::optional<ConfigError> error;
};

// explicitFile: the --config file, empty when none was given; it must exist. userFile: the
// per-user file (host::UserConfigFile), empty when there is none.
LoadedSettings LoadSettings(const std::string& explicitFile, const std::string& userFile);

}  // namespace launcher
