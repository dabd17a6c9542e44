// SPDX-License-Identifier: MIT
// Why a program could not be started, in the system's words, however it was to run: the reason
// comes from the lookup, or from the exec itself through the child's report (for a kept program,
// from the guardian's child through the guardian).
#include "host/host.h"
#include "support/host_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

// One argument longer than the kernel takes in an exec (at most 128 KB each).
constexpr size_t kHugeParameterBytes = 1024 * 1024;

enum class Fixture { kNone, kNotExecutable, kNoFormat, kDirectory, kRunnable };

struct StartErrorCase {
  const char* name;
  Fixture fixture;
  int error;
  bool huge = false;
};

const StartErrorCase kCases[] = {
    {"NotFound", Fixture::kNone, ENOENT},
    {"NotExecutable", Fixture::kNotExecutable, EACCES},
    // Executable, but nothing the kernel can run: without a shell this cannot start.
    {"NoFormat", Fixture::kNoFormat, ENOEXEC},
    {"ADirectory", Fixture::kDirectory, EISDIR},
    {"ArgumentListTooLong", Fixture::kRunnable, E2BIG, true},
};

void PrintTo(const StartErrorCase& c, std::ostream* out) {
  *out << c.name;
}

struct Mode {
  const char* name;
  int flags;
};

void PrintTo(const Mode& m, std::ostream* out) {
  *out << m.name;
}

const Mode kModes[] = {
    {"Kept", host::kStartKeepHandle | host::kStartHidden},
    {"Detached", 0},
    {"Waited", host::kStartWait},
};

class StartError : public ::testing::TestWithParam<std::tuple<StartErrorCase, Mode>> {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    // Nothing of that name on PATH either.
    setenv("PATH", (dir_ / "nowhere").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

  void Make(Fixture fixture) {
    const std::string file = dir_ / "player.exe";
    switch (fixture) {
      case Fixture::kNone:
        break;
      case Fixture::kNotExecutable:
        WriteFile(file, "#!/bin/sh\n", false);
        break;
      case Fixture::kNoFormat:
        WriteFile(file, "echo hi\n", true);
        break;
      case Fixture::kDirectory:
        mkdir(file.c_str(), 0755);
        break;
      case Fixture::kRunnable:
        WriteFile(file, "#!/bin/sh\n", true);
        break;
    }
  }

  TempDir dir_;
  std::string savedPath_;
};

TEST_P(StartError, NamesTheSystemsReason) {
  const auto& [c, mode] = GetParam();
  Make(c.fixture);
  const std::string parameters = c.huge ? std::string(kHugeParameterBytes, 'x') : "a b";
  // Both the bare name (looked up) and the full path (taken as it is) give the reason.
  for (const std::string& program : {std::string("player.exe"), dir_ / "player.exe"}) {
    EXPECT_EQ(host::StartProgram(program, parameters, dir_.path(), mode.flags), 0) << program;
    EXPECT_EQ(host::LastStartError(), std::strerror(c.error)) << program;
    EXPECT_TRUE(testsupport::HasNoChildren()) << program;
  }
}

TEST_P(StartError, IsClearedByAStartThatSucceeds) {
  const auto& [c, mode] = GetParam();
  Make(c.fixture);
  ASSERT_EQ(host::StartProgram("player.exe", c.huge ? std::string(kHugeParameterBytes, 'x') : "",
                               dir_.path(), mode.flags),
            0);
  ASSERT_FALSE(host::LastStartError().empty());
  const auto started = host::StartProgram("/bin/true", "", dir_.path(), host::kStartWait);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(host::LastStartError(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartError, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::ValuesIn(kModes)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

}  // namespace
