// SPDX-License-Identifier: MIT
#include "launcher/config_search.h"

#include <filesystem>
#include <system_error>

#include "launcher/printable_text.h"

namespace launcher {
namespace {

enum class Presence { kMissing, kPresent, kUnknown };

// A file whose folder cannot even be looked into is neither missing nor readable: reading it
// tells the user why.
Presence PresenceOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Tested before error, which can be set for a missing file as well.
  if (status.type() == std::filesystem::file_type::not_found) return Presence::kMissing;
  return error ? Presence::kUnknown : Presence::kPresent;
}

}  // namespace

LoadedSettings LoadSettings(const std::string& explicitFile, const std::string& userFile) {
  LoadedSettings loaded;
  if (!explicitFile.empty()) {
    loaded.file = explicitFile;
    if (PresenceOf(explicitFile) == Presence::kMissing)
      loaded.error = ConfigError{Printable(explicitFile) + ": no such file"};
    else
      loaded.error = ApplyConfigFile(explicitFile, loaded.settings);
    return loaded;
  }
  for (const std::string& candidate : {std::string(kWorkingDirectoryConfig), userFile}) {
    if (candidate.empty() || PresenceOf(candidate) == Presence::kMissing) continue;
    loaded.file = candidate;
    loaded.error = ApplyConfigFile(candidate, loaded.settings);
    return loaded;
  }
  return loaded;
}

}  // namespace launcher
