// SPDX-License-Identifier: MIT
// Where the per-user config file is: the base-directory rules for config files.
#include "host/host.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// Sets XDG_CONFIG_HOME and HOME to the values of each case and compares the path that
// UserConfigFile builds from them. An absolute XDG_CONFIG_HOME wins; an unset, empty or relative
// one falls back to .config under HOME. The environment belongs to the whole process, so the
// fixture saves both variables before a case and puts them back afterwards.
struct Case {
  const char* name;
  std::optional<std::string> configHome;  // XDG_CONFIG_HOME; nullopt: unset
  std::optional<std::string> home;        // HOME
  std::string expected;
};
void PrintTo(const Case& value, std::ostream* out) {
  *out << value.name;
}

// An empty string is set as an empty value, not removed, which keeps the ConfigHomeEmpty case
// distinct from ConfigHomeUnset.
void SetOrUnset(const char* variable, const std::optional<std::string>& value) {
  if (value)
    setenv(variable, value->c_str(), 1);
  else
    unsetenv(variable);
}

class UserConfigFile : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    saved_[0] = Saved("XDG_CONFIG_HOME");
    saved_[1] = Saved("HOME");
  }
  void TearDown() override {
    SetOrUnset("XDG_CONFIG_HOME", saved_[0]);
    SetOrUnset("HOME", saved_[1]);
  }
  static std::optional<std::string> Saved(const char* variable) {
    const char* value = getenv(variable);
    // The text is copied at once, because the pointer from getenv may not survive a later setenv
    // or unsetenv of the same variable.
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::optional<std::string> saved_[2];
};

TEST_P(UserConfigFile, FollowsTheBaseDirectoryRules) {
  SetOrUnset("XDG_CONFIG_HOME", GetParam().configHome);
  SetOrUnset("HOME", GetParam().home);
  EXPECT_EQ(host::UserConfigFile(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, UserConfigFile,
    ::testing::Values(
        Case{"ConfigHome", "/srv/conf", "/home/u", "/srv/conf/zantolo/zantolo.toml"},
        Case{"ConfigHomeUnset", std::nullopt, "/home/u", "/home/u/.config/zantolo/zantolo.toml"},
        Case{"ConfigHomeEmpty", "", "/home/u", "/home/u/.config/zantolo/zantolo.toml"},
        Case{"ConfigHomeRelativeIsIgnored", "conf", "/home/u",
             "/home/u/.config/zantolo/zantolo.toml"},
        Case{"HomeWithASlashAtTheEnd", std::nullopt, "/home/u/",
             "/home/u/.config/zantolo/zantolo.toml"},
        Case{"RootsHome", std::nullopt, "/", "/.config/zantolo/zantolo.toml"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without HOME the password database still knows the user's home.
TEST(UserConfigFileWithoutHome, ComesFromTheUsersEntry) {
  const char* home = getenv("HOME");
  const std::string saved = home ? home : "";
  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  const std::string file = host::UserConfigFile();
  // HOME goes back only if it was there before; an empty value would not be the same as an unset
  // one.
  if (home) setenv("HOME", saved.c_str(), 1);
  EXPECT_TRUE(file.ends_with("/.config/zantolo/zantolo.toml")) << file;
  EXPECT_EQ(file.front(), '/');
}

}  // namespace
