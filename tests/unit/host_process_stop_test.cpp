// SPDX-License-Identifier: MIT
// Stopping a kept program's tree however big or hostile it is, and never touching a stranger: a
// process that has taken a pid the player had, or a group id the player's group had.
#include "host/host.h"
#include "host/sdl/process_spawn.h"
#include "host/sdl/processes.h"
#include "support/host_test_support.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testsupport::FileExists;
using testsupport::ProcessGone;
using testsupport::ReadLines;
using testsupport::TempDir;
using testsupport::WaitFor;
using testsupport::WriteFile;

// How long the stand-in debugger holds a guardian at most.
constexpr unsigned int kDebuggerLimitS = 20;

constexpr int kKeep = host::kStartKeepHandle | host::kStartHidden;

std::vector<pid_t> PidsIn(const std::string& file) {
  std::vector<pid_t> pids;
  for (const std::string& line : ReadLines(file)) pids.push_back(std::atoi(line.c_str()));
  return pids;
}

bool AllGone(const std::vector<pid_t>& pids) {
  return std::all_of(pids.begin(), pids.end(), ProcessGone);
}

// Waits for a file the stand-in writes last (each one moves it into place once complete).
bool Written(const std::string& file) {
  return WaitFor([&] { return FileExists(file); }, 60000);
}

class StopTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("OUT", out_.c_str(), 1); }

  // Starts a stand-in with this script under a guardian; its handle.
  host::ProgramHandle Start(const std::string& script) {
    WriteFile(dir_ / "vsid.exe", script, true);
    return host::StartProgram("vsid.exe", "", dir_.path(), kKeep);
  }

  TempDir dir_;
  std::string out_ = dir_ / "out";
};

// Thousands of processes in every way a tree can hold them: children of the player, children in
// sessions of their own, and orphans handed back to the guardian by a double fork.
std::string TreeScript(int processes) {
  const int each = processes / 3;
  return "#!/bin/sh\n"
         "i=0\n"
         "while [ $i -lt " +
         std::to_string(each) +
         " ]; do\n"
         "  sleep 600 & echo $! >> \"$OUT.pids\"\n"
         "  setsid sleep 600 & echo $! >> \"$OUT.pids\"\n"
         "  (sleep 600 & echo $! >> \"$OUT.pids\")\n"
         "  i=$((i + 1))\n"
         "done\n"
         "echo $$ >> \"$OUT.pids\"; touch \"$OUT\"\n"
         "wait\n";
}

TEST_F(StopTest, TwoThousandProcessesAllGo) {
  constexpr int kProcesses = 2000;
  const auto handle = Start(TreeScript(kProcesses));
  ASSERT_GT(handle, 1);
  ASSERT_TRUE(Written(out_));
  const std::vector<pid_t> tree = PidsIn(out_ + ".pids");
  ASSERT_GE(tree.size(), static_cast<size_t>(kProcesses - 3));
  host::StopProgram(handle);
  // Gone by the time StopProgram returns, and reaped: not even zombies are left.
  const auto left = std::count_if(tree.begin(), tree.end(),
                                  [](pid_t pid) { return testsupport::ProcessState(pid) != 0; });
  EXPECT_EQ(left, 0) << "of " << tree.size();
  EXPECT_TRUE(testsupport::HasNoChildren());
}

// A player that ends on its own (a missing tune) takes its group with it: the guardian kills the
// group while the player's unreaped pid still holds its id, and only then reaps the player.
TEST_F(StopTest, WhatThePlayerLeftInItsGroupEndsWithIt) {
  const auto handle = Start(
      "#!/bin/sh\n"
      "sleep 600 &\n"
      "echo $! > \"$OUT.tmp\"; mv \"$OUT.tmp\" \"$OUT\"\n");
  ASSERT_GT(handle, 1);
  ASSERT_TRUE(Written(out_));
  const pid_t left = PidsIn(out_).at(0);
  EXPECT_TRUE(WaitFor([&] { return ProcessGone(left); })) << "the group outlived its player";
  host::StopProgram(handle);
  EXPECT_TRUE(testsupport::HasNoChildren());
}

// A player that turns on its guardian, after starting a daemon in a session of its own.
struct HostilePlayer {
  const char* name;
  const char* deed;
  bool killLauncherAfter;  // then the launcher is killed too, without a word to anyone
};

const HostilePlayer kHostilePlayers[] = {
    {"KillsItsGuardian", "kill -9 $PPID", false},
    {"StopsItsGuardian", "kill -STOP $PPID", false},
    {"StopsItsGuardianThenTheLauncherIsKilled", "kill -STOP $PPID", true},
};

void PrintTo(const HostilePlayer& c, std::ostream* out) {
  *out << c.name;
}

std::string HostileScript(const HostilePlayer& c) {
  return std::string(
             "#!/bin/sh\n"
             "setsid sh -c 'echo $$ > \"$OUT.daemon.tmp\"; mv \"$OUT.daemon.tmp\" "
             "\"$OUT.daemon\"; exec sleep 600' &\n"
             "sleep 600 &\n"
             "echo $! > \"$OUT.child\"\n"
             "while [ ! -s \"$OUT.daemon\" ]; do sleep 0.01; done\n"
             "echo $PPID > \"$OUT.guardian.tmp\"; mv \"$OUT.guardian.tmp\" \"$OUT.guardian\"\n") +
         c.deed +
         "\n"
         "echo $$ > \"$OUT.tmp\"; mv \"$OUT.tmp\" \"$OUT\"\n"
         "wait\n";
}

class HostileStop : public StopTest, public ::testing::WithParamInterface<HostilePlayer> {
 protected:
  std::vector<pid_t> Tree() {
    std::vector<pid_t> tree;
    for (const char* suffix : {".daemon", ".child"})
      for (pid_t pid : PidsIn(out_ + suffix)) tree.push_back(pid);
    return tree;
  }
};

TEST_P(HostileStop, DoesNotLetTheTreeEscape) {
  const HostilePlayer& c = GetParam();
  WriteFile(dir_ / "vsid.exe", HostileScript(c), true);
  if (!c.killLauncherAfter) {
    const auto handle = host::StartProgram("vsid.exe", "", dir_.path(), kKeep);
    ASSERT_GT(handle, 1);
    ASSERT_TRUE(Written(out_ + ".daemon"));
    const std::vector<pid_t> tree = Tree();
    ASSERT_EQ(tree.size(), 2u);
    // The launcher takes the kill over at once, without waiting to be told to stop.
    EXPECT_TRUE(WaitFor([&] { return AllGone(tree); })) << "the daemon plays on";
    host::StopProgram(handle);
    for (pid_t pid : tree) EXPECT_EQ(testsupport::ProcessState(pid), 0) << pid;
    EXPECT_TRUE(testsupport::HasNoChildren());
    return;
  }
  const pid_t launcher = fork();
  if (launcher == 0) {
    host::StartProgram("vsid.exe", "", dir_.path(), kKeep);
    for (;;) pause();
  }
  const bool started = Written(out_ + ".guardian");
  const std::vector<pid_t> tree = Tree();
  const pid_t guardian = started ? PidsIn(out_ + ".guardian").at(0) : 0;
  // Once the guardian has been stopped, and the launcher has taken over (a matter of
  // milliseconds: it reaps the guardian last), the launcher is killed too.
  WaitFor([&] { return testsupport::ProcessState(guardian) == 0; });
  kill(launcher, SIGKILL);
  waitpid(launcher, nullptr, 0);
  ASSERT_TRUE(started);
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_TRUE(WaitFor([&] { return AllGone(tree); })) << "the daemon plays on";
  testsupport::ReapAdopted();
}

INSTANTIATE_TEST_SUITE_P(Table, HostileStop, ::testing::ValuesIn(kHostilePlayers),
                         [](const auto& info) { return std::string(info.param.name); });

// A guardian that does not answer (here: held by a debugger, which its launcher cannot see) is
// killed after the time limit, and the launcher ends what it leaves: the player's group and a
// child in a session of its own.
TEST_F(StopTest, TheLauncherEndsTheTreeOfAGuardianThatDoesNotAnswer) {
  const auto handle = Start(HostileScript({"Quiet", ":", false}));
  ASSERT_GT(handle, 1);
  ASSERT_TRUE(Written(out_));
  const pid_t player = host::sdl::ProcessOfProgram(handle);
  const pid_t guardian = testsupport::ParentOf(player);
  std::vector<pid_t> tree = {player};
  for (const char* suffix : {".daemon", ".child"})
    for (pid_t pid : PidsIn(out_ + suffix)) tree.push_back(pid);
  ASSERT_EQ(tree.size(), 3u);

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Forked as the launcher forks its own: a child of ours the launcher does not know is taken for
  // an orphan of the player's tree, and ended with it.
  const pid_t debugger = host::sdl::ForkOwnChild();
  if (debugger == 0) {
    const bool held = ptrace(PTRACE_SEIZE, guardian, nullptr, nullptr) == 0 &&
                      ptrace(PTRACE_INTERRUPT, guardian, nullptr, nullptr) == 0;
    const char word = held ? 'y' : 'n';
    ssize_t ignored = write(ready[1], &word, 1);
    (void)ignored;
    // A tracer hears of its tracee's end first; only then does the launcher. It lets go of the
    // guardian after a while in any case, so that a launcher that never kills it cannot hang.
    alarm(kDebuggerLimitS);
    int status = 0;
    while (waitpid(guardian, &status, __WALL) > 0 && !WIFEXITED(status) && !WIFSIGNALED(status)) {
    }
    _exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 1);
  }
  close(ready[1]);
  char word = 'n';
  ASSERT_EQ(read(ready[0], &word, 1), 1);
  close(ready[0]);
  ASSERT_EQ(word, 'y') << "the guardian could not be held";
  ASSERT_TRUE(WaitFor([&] { return testsupport::ProcessState(guardian) == 't'; }));

  host::StopProgram(handle);
  for (pid_t pid : tree) EXPECT_TRUE(ProcessGone(pid)) << pid << " survived the stop";
  int status = 0;
  ASSERT_EQ(waitpid(debugger, &status, 0), debugger);
  host::sdl::ReapOwnChild(debugger);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the launcher did not kill the guardian that did not answer";
  EXPECT_TRUE(WaitFor([&] { return AllGone(tree); }));
  EXPECT_TRUE(testsupport::HasNoChildren());
}

// A stranger takes the player's pid, and so its group's id, once the player has ended on its
// own and the guardian has reaped it; the stop must leave the stranger alone. The reuse is made
// certain in a pid namespace of our own, where ns_last_pid chooses the next fork's pid.
constexpr unsigned int kNamespaceLimitS = 30;

enum class Reuse : int { kStrangerLived = 0, kStrangerKilled = 1, kNoReuse = 2, kNoNamespace = 77 };

// How the launcher is stopped once the stranger runs.
enum class StopWay { kGuardian, kLauncherTakesOver };

// In the namespace's init: the stranger, a session leader at the given pid (its group id too).
pid_t StartStranger(pid_t pid) {
  std::ofstream("/proc/sys/kernel/ns_last_pid") << pid - 1 << std::flush;
  const pid_t stranger = fork();
  if (stranger == 0) {
    setsid();
    execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
    _exit(127);
  }
  return stranger;
}

// Our first child, as the kernel lists our threads' children.
pid_t OurChild() {
  for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task"))
    for (pid_t child : PidsIn(thread.path() / "children")) return child;
  return 0;
}

// The launcher, a child of init: the player ends at once; once the guardian has reaped it, init
// is told its pid and starts the stranger there; then the launcher stops the program.
[[noreturn]] void RunLauncher(const std::string& folder, StopWay way, int toInit, int fromInit) {
  const auto handle = host::StartProgram("vsid.exe", "", folder, kKeep);
  const pid_t player = host::sdl::ProcessOfProgram(handle);
  // The player may be gone already; the guardian is our one child.
  const pid_t guardian = OurChild();
  if (guardian <= 0) _exit(3);
  if (!WaitFor([&] { return testsupport::ProcessState(player) == 0; })) _exit(3);
  if (write(toInit, &player, sizeof player) != sizeof player) _exit(3);
  char go = 0;
  if (read(fromInit, &go, 1) != 1) _exit(3);
  if (way == StopWay::kLauncherTakesOver) kill(guardian, SIGSTOP);
  host::StopProgram(handle);
  _exit(0);
}

// Init of the namespace; returns how the stranger fared.
Reuse RunInit(const std::string& folder, StopWay way) {
  alarm(kNamespaceLimitS);
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("proc", "/proc", "proc", 0, nullptr) != 0)
    return Reuse::kNoNamespace;
  int toInit[2];
  int fromInit[2];
  if (pipe(toInit) != 0 || pipe(fromInit) != 0) return Reuse::kNoReuse;
  const pid_t launcher = fork();
  if (launcher == 0) RunLauncher(folder, way, toInit[1], fromInit[0]);
  pid_t player = 0;
  if (read(toInit[0], &player, sizeof player) != sizeof player) return Reuse::kNoReuse;
  const pid_t stranger = StartStranger(player);
  const char go = 'g';
  if (write(fromInit[1], &go, 1) != 1) return Reuse::kNoReuse;
  int status = 0;
  waitpid(launcher, &status, 0);
  const bool lived = waitpid(stranger, &status, WNOHANG) == 0;
  kill(stranger, SIGKILL);
  waitpid(stranger, &status, 0);
  if (stranger != player) return Reuse::kNoReuse;
  return lived ? Reuse::kStrangerLived : Reuse::kStrangerKilled;
}

Reuse StopWithThePlayersPidReused(const std::string& folder, StopWay way) {
  const int result = testsupport::RunInChild([&] {
    // Whatever goes wrong inside, the namespace's processes end (its init first, then all).
    alarm(kNamespaceLimitS);
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) return static_cast<int>(Reuse::kNoNamespace);
    // The first child in the new namespace is its init.
    return testsupport::RunInChild([&] { return static_cast<int>(RunInit(folder, way)); });
  });
  return static_cast<Reuse>(result);
}

struct ReuseCase {
  const char* name;
  StopWay way;
};

void PrintTo(const ReuseCase& c, std::ostream* out) {
  *out << c.name;
}

class PidReuse : public StopTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(PidReuse, TheStopLeavesTheStrangerAlone) {
  // Ends on its own at once, as a player does when its tune is missing.
  WriteFile(dir_ / "vsid.exe", "#!/bin/sh\nexit 1\n", true);
  const Reuse result = StopWithThePlayersPidReused(dir_.path(), GetParam().way);
  if (result == Reuse::kNoNamespace) GTEST_SKIP() << "no pid namespace of our own here";
  ASSERT_NE(result, Reuse::kNoReuse) << "the stranger did not get the player's pid";
  EXPECT_EQ(result, Reuse::kStrangerLived) << "the stop killed a stranger";
}

INSTANTIATE_TEST_SUITE_P(Table, PidReuse,
                         ::testing::Values(ReuseCase{"ByTheGuardian", StopWay::kGuardian},
                                           ReuseCase{"ByTheLauncherTakingOver",
                                                     StopWay::kLauncherTakesOver}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
