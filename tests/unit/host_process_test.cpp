// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/sdl/processes.h"
#include "support/host_test_support.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testsupport::FileExists;
using testsupport::ReadLines;
using testsupport::TempDir;
using testsupport::WaitFor;
using testsupport::WriteFile;

// Records its arguments, one per line, and the folder it ran in, into the file named by $OUT.
constexpr const char* kRecorder =
    "#!/bin/sh\n"
    "pwd > \"$OUT.pwd\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT.tmp\"\n"
    "mv \"$OUT.tmp\" \"$OUT\"\n";

// Stays alive as the same process until it is killed, after saying who it is.
constexpr const char* kSleeper =
    "#!/bin/sh\n"
    "echo $$ > \"$OUT.tmp\"; mv \"$OUT.tmp\" \"$OUT\"\n"
    "exec sleep 60\n";

// A wrapper that forgot its exec: it keeps a child, starts one in a session of its own and leaves
// an orphan behind (a double fork), then waits. Says who they all are, itself last.
constexpr const char* kFamily =
    "#!/bin/sh\n"
    "sleep 60 &\n"
    "echo $! > \"$OUT.child\"\n"
    "setsid sh -c 'echo $$ > \"$OUT.session.tmp\"; mv \"$OUT.session.tmp\" \"$OUT.session\"; "
    "exec sleep 60' &\n"
    "(sleep 60 & echo $! > \"$OUT.orphan\")\n"
    "while [ ! -s \"$OUT.session\" ]; do sleep 0.01; done\n"
    "echo $$ > \"$OUT.tmp\"; mv \"$OUT.tmp\" \"$OUT\"\n"
    "wait\n";

// Gives each test its own folder and report file, and puts PATH back afterwards because some tests
// change it for the whole process.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = dir_ / "out";
    setenv("OUT", out_.c_str(), 1);
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

  // Builds on the saved PATH, not the current one, so repeated calls don't pile up. The old
  // entries stay behind the new folder, because the scripts still need tools such as mv and sleep.
  void PutOnPath(const std::string& folder) {
    setenv("PATH", (folder + ":" + savedPath_).c_str(), 1);
  }

  // For scripts whose first line is their pid. Gives 0 when the file does not appear in time or is
  // empty. The sleeper's pid stays right after its exec, since exec keeps the process.
  pid_t StartedPid() {
    if (!WaitFor([&] { return FileExists(out_); })) return 0;
    const auto lines = ReadLines(out_);
    return lines.empty() ? 0 : static_cast<pid_t>(std::atol(lines[0].c_str()));
  }

  // The family's processes, the wrapper first; empty unless all of them run.
  std::vector<pid_t> FamilyPids() {
    // The wrapper writes its own file last, so once StartedPid succeeds the other three files are
    // ready. The order is fixed: wrapper, child, process in its own session, orphan.
    std::vector<pid_t> pids;
    if (StartedPid() == 0) return pids;
    for (const char* suffix : {"", ".child", ".session", ".orphan"}) {
      const auto lines = ReadLines(out_ + suffix);
      if (lines.empty()) return {};
      pids.push_back(static_cast<pid_t>(std::atol(lines[0].c_str())));
    }
    return pids;
  }

  TempDir dir_;
  std::string out_;
  std::string savedPath_;
};

TEST_F(ProcessTest, ArgumentsReachTheProgramAsWindowsWouldSplitThem) {
  WriteFile(dir_ / "vsid.exe", kRecorder, true);
  // Quotes group words and vanish, a backslash before a quote makes it literal, any other
  // backslash stays, and an empty pair of quotes still counts as an argument. So c\"d arrives as
  // c"d, while e\f is unchanged.
  const std::vector<std::string> expected = {"-soundvolume", "80", "a b", "c\"d", "e\\f", ""};
  const auto result = host::StartProgram("vsid.exe", "-soundvolume 80 \"a b\" c\\\"d e\\f \"\"",
                                         dir_.path(), host::kStartWait);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadLines(out_), expected);
  EXPECT_EQ(ReadLines(out_ + ".pwd"), std::vector<std::string>{dir_.path()});
}

TEST_F(ProcessTest, ArgumentZeroIsTheProgramNameAsGiven) {
  const std::string copy = dir_ / "nap.exe";
  ASSERT_EQ(std::system(("cp /bin/sleep " + copy).c_str()), 0);
  const auto handle =
      host::StartProgram("nap.exe", "30", dir_.path(), host::kStartKeepHandle | host::kStartHidden);
  ASSERT_GT(handle, 1);
  const pid_t pid = host::sdl::ProcessOfProgram(handle);
  ASSERT_GT(pid, 0);
  // The program may still be on its way into the exec (a busy machine): its arguments are the
  // new program's once the exec is done.
  const std::string expected(
      "nap.exe\0"
      "30\0",
      11);
  std::string cmdline;
  for (int tries = 0; tries < 200 && cmdline != expected; ++tries) {
    if (tries > 0) usleep(10 * 1000);
    cmdline = testsupport::ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  }
  EXPECT_EQ(cmdline, expected);
  host::StopProgram(handle);
}

TEST_F(ProcessTest, TheGivenFolderComesBeforeThePath) {
  TempDir onPath;
  WriteFile(dir_ / "tool.exe", std::string(kRecorder) + "echo local >> \"$OUT\"\n", true);
  WriteFile(onPath / "tool.exe", std::string(kRecorder) + "echo path >> \"$OUT\"\n", true);
  PutOnPath(onPath.path());
  EXPECT_EQ(host::StartProgram("tool.exe", "", dir_.path(), host::kStartWait), 1);
  // Without arguments the recorder leaves an empty file, so the word added by the copy that ran is
  // the only line.
  EXPECT_EQ(ReadLines(out_), std::vector<std::string>{"local"});
}

TEST_F(ProcessTest, AnEmptyFolderMeansTheCurrentOne) {
  TempDir onPath;
  WriteFile(dir_ / "tool.exe", std::string(kRecorder) + "echo local >> \"$OUT\"\n", true);
  WriteFile(onPath / "tool.exe", std::string(kRecorder) + "echo path >> \"$OUT\"\n", true);
  PutOnPath(onPath.path());
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  const auto result = host::StartProgram("tool.exe", "", "", host::kStartWait);
  // The old folder is restored before the results are checked, so a failed expectation does not
  // leave later tests in the temporary one.
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadLines(out_), std::vector<std::string>{"local"});
}

TEST_F(ProcessTest, ThePathIsSearchedWhenTheFolderHasNoSuchProgram) {
  TempDir onPath;
  TempDir elsewhere;
  // Not executable, so it does not count as a program.
  WriteFile(elsewhere / "tool.exe", "#!/bin/sh\necho wrong >> \"$OUT\"\n", false);
  WriteFile(onPath / "tool.exe", std::string(kRecorder) + "echo path >> \"$OUT\"\n", true);
  PutOnPath(onPath.path());
  EXPECT_EQ(host::StartProgram("tool.exe", "x", elsewhere.path(), host::kStartWait), 1);
  // The argument x comes from the recorder and path from the line added to the copy found on PATH;
  // the file that is not executable would have added wrong.
  EXPECT_EQ(ReadLines(out_), (std::vector<std::string>{"x", "path"}));
}

// The flags are part of the case because a failed start has to be reported alike whether the
// program was to be kept, detached or waited for.
struct UnstartableCase {
  const char* name;
  const char* content;  // nullptr: no file at all
  bool executable;
  int flags;
};

class UnstartableProgram : public ProcessTest,
                           public ::testing::WithParamInterface<UnstartableCase> {};

TEST_P(UnstartableProgram, GivesZeroAndLeavesNoChildBehind) {
  const UnstartableCase& c = GetParam();
  if (c.content != nullptr) WriteFile(dir_ / "prog.exe", c.content, c.executable);
  PutOnPath(dir_ / "nowhere");
  EXPECT_EQ(host::StartProgram("prog.exe", "a b", dir_.path(), c.flags), 0) << c.name;
  EXPECT_TRUE(testsupport::HasNoChildren()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnstartableProgram,
    ::testing::Values(
        UnstartableCase{"missing, kept", nullptr, false,
                        host::kStartKeepHandle | host::kStartHidden},
        UnstartableCase{"missing, detached", nullptr, false, 0},
        UnstartableCase{"missing, waited", nullptr, false, host::kStartWait},
        UnstartableCase{"not executable", "#!/bin/sh\n", false, host::kStartKeepHandle},
        // Executable bit, but nothing the kernel can run: without a shell this cannot start.
        UnstartableCase{"no format, kept", "echo hi\n", true, host::kStartKeepHandle},
        UnstartableCase{"no format, detached", "echo hi\n", true, 0},
        UnstartableCase{"bad interpreter", "#!/no/such/shell\n", true, host::kStartKeepHandle}));

TEST_F(ProcessTest, StopProgramEndsAndReapsTheProgram) {
  WriteFile(dir_ / "vsid.exe", kSleeper, true);
  const auto handle =
      host::StartProgram("vsid.exe", "", dir_.path(), host::kStartHidden | host::kStartKeepHandle);
  ASSERT_GT(handle, 1);
  const pid_t pid = host::sdl::ProcessOfProgram(handle);
  ASSERT_EQ(StartedPid(), pid);
  EXPECT_NE(testsupport::ProcessState(pid), 0);
  EXPECT_NE(testsupport::ProcessState(pid), 'Z');
  host::StopProgram(handle);
  // Reaped by StopProgram itself: not even a zombie is left.
  EXPECT_EQ(testsupport::ProcessState(pid), 0);
  EXPECT_EQ(host::sdl::ProcessOfProgram(handle), 0);
  EXPECT_TRUE(testsupport::HasNoChildren());
}

bool AllGone(const std::vector<pid_t>& pids) {
  return std::all_of(pids.begin(), pids.end(), testsupport::ProcessGone);
}

TEST_F(ProcessTest, StopProgramEndsEverythingTheProgramStarted) {
  WriteFile(dir_ / "vsid.exe", kFamily, true);
  const auto handle =
      host::StartProgram("vsid.exe", "", dir_.path(), host::kStartHidden | host::kStartKeepHandle);
  ASSERT_GT(handle, 1);
  const std::vector<pid_t> family = FamilyPids();
  ASSERT_EQ(family.size(), 4u);
  EXPECT_EQ(family[0], host::sdl::ProcessOfProgram(handle));
  for (pid_t pid : family) EXPECT_FALSE(testsupport::ProcessGone(pid)) << pid;
  EXPECT_NE(testsupport::SessionOf(family[2]), testsupport::SessionOf(family[0]));
  host::StopProgram(handle);
  // Gone by the time StopProgram returns, and reaped: not even zombies are left.
  for (pid_t pid : family) EXPECT_EQ(testsupport::ProcessState(pid), 0) << pid;
  EXPECT_TRUE(testsupport::HasNoChildren());
}

TEST_F(ProcessTest, StopProgramIgnoresWhatItDoesNotKnow) {
  WriteFile(dir_ / "vsid.exe", kSleeper, true);
  const auto handle =
      host::StartProgram("vsid.exe", "", dir_.path(), host::kStartHidden | host::kStartKeepHandle);
  ASSERT_GT(handle, 1);
  const pid_t pid = host::sdl::ProcessOfProgram(handle);
  host::StopProgram(0);
  host::StopProgram(handle + 1000);
  host::StopProgram(pid);  // a pid is not a handle
  EXPECT_NE(testsupport::ProcessState(pid), 0);
  host::StopProgram(handle);
  host::StopProgram(handle);  // the second call finds nothing to do
  EXPECT_EQ(testsupport::ProcessState(pid), 0);
}

TEST_F(ProcessTest, HandlesAreNeverReused) {
  WriteFile(dir_ / "vsid.exe", kSleeper, true);
  const int flags = host::kStartHidden | host::kStartKeepHandle;
  const auto first = host::StartProgram("vsid.exe", "", dir_.path(), flags);
  host::StopProgram(first);
  const auto second = host::StartProgram("vsid.exe", "", dir_.path(), flags);
  EXPECT_GT(first, 1);
  // The first program is already stopped, yet its number is not given out again, so an outdated
  // handle can't stop a newer program.
  EXPECT_GT(second, first);
  host::StopProgram(second);
}

// Output of a program started with flags, as it arrived on our own standard streams.
std::string TerminalOutputOf(const std::string& folder, int flags) {
  TempDir capture;
  const std::string file = capture / "terminal";
  fflush(stdout);
  fflush(stderr);
  const int savedOut = dup(1);
  const int savedErr = dup(2);
  const int sink = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(sink, 1);
  dup2(sink, 2);
  close(sink);
  host::StartProgram("noisy.exe", "", folder, flags | host::kStartWait);
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(savedOut);
  close(savedErr);
  return testsupport::ReadFile(file);
}

TEST_F(ProcessTest, AHiddenProgramWritesNothingToTheTerminal) {
  WriteFile(dir_ / "noisy.exe", "#!/bin/sh\necho to-out\necho to-err >&2\n", true);
  EXPECT_EQ(TerminalOutputOf(dir_.path(), host::kStartHidden), "");
  // The same program shown normally does reach the terminal, so the capture above works.
  EXPECT_EQ(TerminalOutputOf(dir_.path(), 0), "to-out\nto-err\n");
}

// How a launcher that started a kept program can end without a word to it.
struct LauncherDeath {
  const char* name;
  int signal;
};

class KeptProgramAndLauncherDeath : public ProcessTest,
                                    public ::testing::WithParamInterface<LauncherDeath> {};

TEST_P(KeptProgramAndLauncherDeath, TheWholeTreeDiesWithTheLauncher) {
  WriteFile(dir_ / "vsid.exe", kFamily, true);
  const pid_t launcher = fork();
  if (launcher == 0) {
    host::StartProgram("vsid.exe", "", dir_.path(), host::kStartHidden | host::kStartKeepHandle);
    for (;;) pause();
  }
  const std::vector<pid_t> family = FamilyPids();
  ASSERT_EQ(family.size(), 4u);
  EXPECT_EQ(testsupport::ParentOf(testsupport::ParentOf(family[0])), launcher);
  kill(launcher, GetParam().signal);
  int status = 0;
  waitpid(launcher, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(WaitFor([&] { return AllGone(family); })) << GetParam().name;
  testsupport::ReapAdopted();
}

// The last argument turns the case name into the test's name; such names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, KeptProgramAndLauncherDeath,
                         ::testing::Values(LauncherDeath{"Killed", SIGKILL},
                                           LauncherDeath{"Aborted", SIGABRT},
                                           LauncherDeath{"OtherFatalSignal", SIGUSR1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessTest, AProgramStartedWithoutHandleIsOnItsOwn) {
  WriteFile(dir_ / "zsnesw.exe", kSleeper, true);
  EXPECT_EQ(host::StartProgram("zsnesw.exe", "-v 5 fzero.sfc", dir_.path(), 0), 1);
  const pid_t emulator = StartedPid();
  ASSERT_GT(emulator, 0);
  // Neither our child nor in our session: it outlives us and we never have to reap it.
  EXPECT_NE(testsupport::ParentOf(emulator), getpid());
  EXPECT_NE(testsupport::SessionOf(emulator), getsid(0));
  EXPECT_TRUE(testsupport::HasNoChildren());
  kill(emulator, SIGKILL);
  EXPECT_TRUE(WaitFor([&] { return testsupport::ProcessGone(emulator); }));
}

TEST_F(ProcessTest, OurOpenFilesAreNotHandedOn) {
  constexpr int kOurFd = 57;
  const int file = open((dir_ / "ours").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(dup2(file, kOurFd), kOurFd);  // without close-on-exec, as a careless library leaves it
  close(file);
  // The shell lists its own descriptors, which are the ones it got from StartProgram plus any it
  // opened itself.
  WriteFile(dir_ / "fds.exe", "#!/bin/sh\nls /proc/$$/fd > \"$OUT\"\n", true);
  EXPECT_EQ(host::StartProgram("fds.exe", "", dir_.path(), host::kStartWait), 1);
  close(kOurFd);
  const auto fds = ReadLines(out_);
  // An empty list would make the count below pass without showing anything.
  EXPECT_FALSE(fds.empty());
  EXPECT_EQ(std::count(fds.begin(), fds.end(), std::to_string(kOurFd)), 0);
}

TEST_F(ProcessTest, WaitingReturnsOnlyOnceTheProgramHasEnded) {
  WriteFile(dir_ / "slow.exe", "#!/bin/sh\nsleep 0.2\necho done > \"$OUT\"\n", true);
  EXPECT_EQ(host::StartProgram("slow.exe", "", dir_.path(), host::kStartWait), 1);
  EXPECT_EQ(ReadLines(out_), std::vector<std::string>{"done"});
  EXPECT_TRUE(testsupport::HasNoChildren());
}

}  // namespace
