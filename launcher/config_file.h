// SPDX-License-Identifier: MIT
// The config file, TOML, every key optional:
//   [player]   program, parameters
//   [emulator] program, windowed, full_screen
// Each key replaces one of the launch settings; anything else in the file is a mistake the user
// hears about, since a misspelt key would otherwise be ignored without a word.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/launch_settings.h"

namespace launcher {

// A config file is a few lines; anything near this size is not one.
inline constexpr size_t kConfigFileLimit = 1024 * 1024;

// One line for the user: "<file>:<line>: <key>: what is wrong" (no line when the file could not
// be read at all). Whatever the file or its name holds is shown escaped, and keys cut short.
struct ConfigError {
  std::string message;
};

// Applies the keys of a config text to settings; on an error settings are left as they were.
// fileName only names the text in the message.
std::optional<ConfigError> ApplyConfigText(std::string_view text, const std::string& fileName,
                                           LaunchSettings& settings);

// The same for a file; a file that cannot be read, is no regular file or is larger than
// kConfigFileLimit is an error.
std::optional<ConfigError> ApplyConfigFile(const std::string& path, LaunchSettings& settings);

}  // namespace launcher
