// SPDX-License-Identifier: MIT
// A bare program name is looked for in the working directory first (as Windows does), but a file
// there is started only when nobody but the user or root can have put it there; otherwise one
// line says why and the search goes on along PATH. A path the user wrote is taken as it is.
#include "host/host.h"
#include "support/host_test_support.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testsupport::ReadLines;
using testsupport::TempDir;
using testsupport::WriteFile;

constexpr uid_t kStranger = 4321;

// Says where it ran from into $OUT.
std::string Recorder(const std::string& where) {
  return "#!/bin/sh\necho " + where + " > \"$OUT\"\n";
}

// What StartProgram wrote to standard error meanwhile.
template <typename Body>
std::string StandardErrorOf(Body body) {
  TempDir capture;
  const std::string file = capture / "stderr";
  fflush(stderr);
  const int saved = dup(2);
  const int sink = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(sink, 2);
  close(sink);
  body();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  return testsupport::ReadFile(file);
}

struct TrustCase {
  const char* name;
  mode_t folderMode;
  mode_t fileMode;
  uid_t fileOwner;  // 0: ours (the tests run as root or as the user alike)
  uid_t folderOwner;
  const char* why;  // nullptr: the file in the folder is started
};

const TrustCase kCases[] = {
    {"OursIsStarted", 0755, 0755, 0, 0, nullptr},
    {"GroupWritableIsStarted", 0775, 0775, 0, 0, nullptr},
    {"WritableByAll", 0755, 0757, 0, 0, "it can be written by every user"},
    {"InAFolderWritableByAll", 0777, 0755, 0, 0, "its folder can be written by every user"},
    {"InAStickyFolderLikeTmp", 01777, 0755, 0, 0, "its folder can be written by every user"},
    {"AnotherUsers", 0755, 0755, kStranger, 0, "it belongs to another user (uid 4321)"},
    {"InAnotherUsersFolder", 0755, 0755, 0, kStranger,
     "its folder belongs to another user (uid 4321)"},
};

void PrintTo(const TrustCase& c, std::ostream* out) {
  *out << c.name;
}

class LocalProgram : public ::testing::TestWithParam<TrustCase> {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    setenv("PATH", (onPath_.path() + ":" + savedPath_).c_str(), 1);
    setenv("OUT", (out_ / "out").c_str(), 1);
    WriteFile(onPath_ / "player.exe", Recorder("path"), true);
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

  // Owners other than ours need root; the cases of modes alone run for anyone.
  bool CanChangeOwners() const { return geteuid() == 0; }

  TempDir root_;
  TempDir onPath_;
  TempDir out_;
  std::string folder_ = root_ / "folder";
  std::string savedPath_;
};

TEST_P(LocalProgram, IsStartedOnlyWhenNobodyElseCanHavePutItThere) {
  const TrustCase& c = GetParam();
  if ((c.fileOwner != 0 || c.folderOwner != 0) && !CanChangeOwners())
    GTEST_SKIP() << "needs root to give a file to another user";
  const std::string file = folder_ + "/player.exe";
  WriteFile(file, Recorder("folder"), true);
  ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
  ASSERT_EQ(chmod(folder_.c_str(), c.folderMode), 0);
  if (c.fileOwner != 0) {
    ASSERT_EQ(chown(file.c_str(), c.fileOwner, 0), 0);
  }
  if (c.folderOwner != 0) {
    ASSERT_EQ(chown(folder_.c_str(), c.folderOwner, 0), 0);
  }

  const std::string said = StandardErrorOf(
      [&] { EXPECT_EQ(host::StartProgram("player.exe", "", folder_, host::kStartWait), 1); });
  const std::vector<std::string> ran = ReadLines(out_ / "out");
  if (c.why == nullptr) {
    EXPECT_EQ(ran, std::vector<std::string>{"folder"});
    EXPECT_EQ(said, "");
    return;
  }
  // Passed over for the one on PATH, with one line that names it and says why.
  EXPECT_EQ(ran, std::vector<std::string>{"path"});
  EXPECT_EQ(said, "zantolo: not starting " + file + ": " + c.why +
                      "; looking for the program on PATH instead\n");
  // Named by its path, the same file is the user's own choice.
  EXPECT_EQ(host::StartProgram(file, "", folder_, host::kStartWait), 1);
  EXPECT_EQ(ReadLines(out_ / "out"), std::vector<std::string>{"folder"});
}

INSTANTIATE_TEST_SUITE_P(Table, LocalProgram, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocalProgram, PassedOverAndNowhereElseIsNotFound) {
  TempDir folder;
  const char* path = std::getenv("PATH");
  const std::string savedPath = path != nullptr ? path : "";
  setenv("PATH", (folder / "nowhere").c_str(), 1);
  WriteFile(folder / "player.exe", "#!/bin/sh\n", true);
  ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
  const std::string said = StandardErrorOf(
      [&] { EXPECT_EQ(host::StartProgram("player.exe", "", folder.path(), host::kStartWait), 0); });
  setenv("PATH", savedPath.c_str(), 1);
  EXPECT_EQ(host::LastStartError(), "No such file or directory");
  EXPECT_NE(said.find("not starting"), std::string::npos) << said;
}

}  // namespace
