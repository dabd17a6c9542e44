// SPDX-License-Identifier: MIT
// Which config file the launcher reads: --config FILE, else zantolo.toml in the working
// directory, else the user's file; missing files at the usual places are no error.
#include "launcher/config_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using launcher::LoadSettings;

// Each file names itself as the player, so the settings tell which one was read.
class ConfigSearch : public ::testing::Test {
 protected:
  // The settings search looks in the working directory, which belongs to the whole process, so
  // each test gets its own and TearDown must put the old one back.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // The running test's name makes the folder distinct, so tests of this fixture run side by side
    // in separate processes do not see each other's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("zantolo-search-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by a run that ended before TearDown would be found by the search and change the
    // result.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "work");
    std::filesystem::current_path(folder_ / "work");
  }
  void TearDown() override {
    // The process has to leave the folder first: Windows refuses to delete a directory that is
    // some process's working directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  std::string Write(const std::string& relative, const std::string& player) {
    const std::filesystem::path path = folder_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path) << "[player]\nprogram = \"" << player << "\"\n";
    return path.string();
  }
  std::string User() const { return (folder_ / "config/zantolo/zantolo.toml").string(); }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

TEST_F(ConfigSearch, WithoutAnyFileTheBuiltInSettingsStand) {
  const auto loaded = LoadSettings("", User());
  EXPECT_FALSE(loaded.error.has_value());
  // An empty name stands for no file read, not for a file that failed.
  EXPECT_EQ(loaded.file, "");
  EXPECT_EQ(loaded.settings, launcher::LaunchSettings{});
  EXPECT_FALSE(LoadSettings("", "").error.has_value()) << "no home known";
}

TEST_F(ConfigSearch, TheUsersFileIsTheLastPlaceLookedAt) {
  Write("config/zantolo/zantolo.toml", "user");
  EXPECT_EQ(LoadSettings("", User()).settings.playerProgram, "user");
  Write("work/zantolo.toml", "working");
  const auto loaded = LoadSettings("", User());
  EXPECT_EQ(loaded.settings.playerProgram, "working");
  // The working directory's file is reported by its relative name, not as a full path.
  EXPECT_EQ(loaded.file, "zantolo.toml");
}

TEST_F(ConfigSearch, TheCommandLinesFileWinsAndMustExist) {
  Write("config/zantolo/zantolo.toml", "user");
  Write("work/zantolo.toml", "working");
  const std::string own = Write("elsewhere/own.toml", "own");
  EXPECT_EQ(LoadSettings(own, User()).settings.playerProgram, "own");

  // Both usual files exist by now, so a fallback would show up as "working" or "user" in the
  // settings.
  const auto missing = LoadSettings("nothing.toml", User());
  ASSERT_TRUE(missing.error.has_value());
  EXPECT_EQ(missing.error->message, "nothing.toml: no such file");
  EXPECT_EQ(missing.settings, launcher::LaunchSettings{}) << "no fallback to the other files";
}

TEST_F(ConfigSearch, ABadFileFoundIsAnErrorAndTheNextPlaceIsNotTried) {
  Write("config/zantolo/zantolo.toml", "user");
  // Write can only produce a correct key, so the misspelt one is written by hand. It sits on the
  // second line, which gives the ":2:" in the message.
  std::ofstream("zantolo.toml") << "[player]\nprogam = \"typo\"\n";
  const auto loaded = LoadSettings("", User());
  ASSERT_TRUE(loaded.error.has_value());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // leaves the rest of the message open.
  EXPECT_EQ(loaded.error->message.rfind("zantolo.toml:2: player.progam: unknown key", 0), 0u)
      << loaded.error->message;
}

TEST_F(ConfigSearch, AFolderInThePlaceOfTheFileIsAnError) {
  // A folder passes a mere existence check, so this case shows that it is neither skipped as
  // missing nor read as an empty file.
  std::filesystem::create_directories(folder_ / "work/zantolo.toml");
  const auto loaded = LoadSettings("", User());
  ASSERT_TRUE(loaded.error.has_value());
  EXPECT_EQ(loaded.error->message, "zantolo.toml: cannot be read: it is a folder");
}

}  // namespace
