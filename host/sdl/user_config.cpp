// SPDX-License-Identifier: MIT
#include "host/host.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace host {
namespace {

constexpr const char* kRelativePath = "zantolo/zantolo.toml";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// HOME first, as the shell's ~ does; the password database for a process started without it.
std::string HomeFolder() {
  const std::string home = Variable("HOME");
  if (!home.empty()) return home;
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

// A relative XDG_CONFIG_HOME is invalid by the base-directory rules and is ignored like an
// empty one.
std::string UserConfigFile() {
  const std::string configHome = Variable("XDG_CONFIG_HOME");
  if (!configHome.empty() && configHome.front() == '/') return configHome + "/" + kRelativePath;
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  return home + (home.back() == '/' ? "" : "/") + ".config/" + kRelativePath;
}

}  // namespace host
