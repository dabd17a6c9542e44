// SPDX-License-Identifier: MIT
// The first stage (games/zantolo) as a user's shell meets it: copied into a folder of its own
// with the installed layout, it starts whatever stands at libexec/zantolo/zantolo beside it — as
// the same process, with the same arguments and environment and the quit signals blocked — or
// says in one line what it could not start.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/host_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kExitLimit = 10s;
constexpr int kExitFailed = 1;
// Names the file the stand-in records in (tests/unit/support/first_stage_stand_in.c).
constexpr const char* kRecordVariable = "ZANTOLO_TEST_FIRST_STAGE_RECORD";

struct Record {
  pid_t pid = -1;
  unsigned long long blocked = 0;
  std::vector<std::string> arguments;
};

Record ReadRecord(const std::string& path) {
  Record record;
  std::istringstream lines(testsupport::ReadFile(path));
  std::string line;
  if (std::getline(lines, line) && !line.empty()) record.pid = std::stoi(line);
  if (std::getline(lines, line) && line.find(':') != std::string::npos)
    record.blocked = std::stoull(line.substr(line.find(':') + 1), nullptr, 16);
  while (std::getline(lines, line)) record.arguments.push_back(line);
  return record;
}

bool Blocks(unsigned long long mask, int signal) {
  return (mask >> (signal - 1)) & 1;
}

// Where a file of the build tree goes in the copy: the same place below the build folder.
std::string InCopy(const testsupport::TempDir& root, const std::string& built) {
  return root / fs::relative(built, ZANTOLO_BINARY_DIR).string();
}

class FirstStage : public ::testing::Test {
 protected:
  FirstStage() {
    fs::create_directories(fs::path(firstStage_).parent_path());
    fs::copy_file(ZANTOLO_LAUNCHER_PATH, firstStage_);
    fs::permissions(firstStage_, fs::perms::owner_all);
    fs::create_directories(fs::path(launcher_).parent_path());
  }

  // The stand-in launcher where the real one would be.
  void PlaceStandIn() { fs::create_symlink(ZANTOLO_STAND_IN_PATH, launcher_); }

  // Runs the copied first stage with these arguments; the stand-in finds the file to record in
  // only when the environment came through.
  testsupport::ChildProcess Start(const std::vector<std::string>& arguments) {
    testsupport::ChildOptions options;
    options.workingDirectory = root_.path();
    options.stderrPath = root_ / "stderr.txt";
    options.environment[kRecordVariable] = record_;
    std::vector<std::string> argv = arguments;
    argv.insert(argv.begin(), firstStage_);
    return testsupport::ChildProcess(argv, options);
  }

  testsupport::TempDir root_;
  const std::string firstStage_ = InCopy(root_, ZANTOLO_LAUNCHER_PATH);
  const std::string launcher_ = InCopy(root_, ZANTOLO_PROGRAM_PATH);
  const std::string record_ = root_ / "record.txt";
};

TEST_F(FirstStage, BecomesTheLauncherAsTheSameProcessWithTheQuitSignalsBlocked) {
  PlaceStandIn();
  const std::vector<std::string> arguments = {"--config", "some file.toml", ""};
  testsupport::ChildProcess child = Start(arguments);
  ASSERT_EQ(child.WaitForExit(kExitLimit), 0) << testsupport::ReadFile(root_ / "stderr.txt");

  const Record record = ReadRecord(record_);
  EXPECT_EQ(record.pid, child.pid());
  std::vector<std::string> expected = arguments;
  expected.insert(expected.begin(), firstStage_);
  EXPECT_EQ(record.arguments, expected);
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    EXPECT_TRUE(Blocks(record.blocked, signal))
        << "signal " << signal << " reached the launcher unblocked";
  EXPECT_FALSE(Blocks(record.blocked, SIGUSR1)) << "more was blocked than the quit signals";
}

// The folder it really is in counts, not the name it was called by: a link to it elsewhere and
// an argv[0] of another name still start the launcher beside it.
TEST_F(FirstStage, FindsTheLauncherFromWhereItIsNotHowItWasCalled) {
  PlaceStandIn();
  const std::string link = root_ / "called/from/here/zantolo";
  fs::create_directories(fs::path(link).parent_path());
  fs::create_symlink(firstStage_, link);
  testsupport::ChildOptions options;
  options.workingDirectory = root_ / "called";
  options.stderrPath = root_ / "stderr.txt";
  options.environment[kRecordVariable] = record_;
  options.environment["PATH"] = root_ / "called/from/here";
  testsupport::ChildProcess child({link}, options);
  ASSERT_EQ(child.WaitForExit(kExitLimit), 0) << testsupport::ReadFile(root_ / "stderr.txt");
  EXPECT_EQ(ReadRecord(record_).arguments, std::vector<std::string>{link});
}

struct Failure {
  const char* name;
  bool standIn;           // something stands where the launcher should
  fs::perms permissions;  // and has these
  const char* error;
};

const Failure kFailures[] = {
    {"LauncherMissing", false, fs::perms::none, "No such file or directory"},
    {"LauncherNotExecutable", true, fs::perms::owner_read | fs::perms::owner_write,
     "Permission denied"},
};

void PrintTo(const Failure& c, std::ostream* out) {
  *out << c.name;
}

class FirstStageFailure : public FirstStage, public ::testing::WithParamInterface<Failure> {};

TEST_P(FirstStageFailure, SaysInOneLineWhatItCouldNotStartAndFails) {
  const Failure& c = GetParam();
  if (c.standIn) {
    std::ofstream(launcher_) << "#!/bin/sh\nexit 0\n";
    fs::permissions(launcher_, c.permissions);
  }
  testsupport::ChildProcess child = Start({});
  EXPECT_EQ(child.WaitForExit(kExitLimit), kExitFailed);
  EXPECT_EQ(testsupport::ReadFile(root_ / "stderr.txt"),
            "zantolo: cannot start " + launcher_ + ": " + c.error + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, FirstStageFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
