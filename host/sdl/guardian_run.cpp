// SPDX-License-Identifier: MIT
#include "host/sdl/guardian_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/sdl/process_tree.h"

namespace host::sdl {
namespace {

// Set by the parent-death signal.
volatile sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
  stopRequested = 1;
}
void OnChildSignal(int) {}

void SetHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// The guardian holds on to its two pipes and nothing else of ours (no display connection).
void KeepOnly(int a, int b) {
  const unsigned int low = static_cast<unsigned int>(std::min(a, b));
  const unsigned int high = static_cast<unsigned int>(std::max(a, b));
  if (low > kFirstInheritedFd) close_range(kFirstInheritedFd, low - 1, 0);
  if (high > low + 1) close_range(low + 1, high - 1, 0);
  close_range(high + 1, ~0u, 0);
}

// Forks the program into a process group of its own; its pid once exec succeeded, else -1 with
// the reason in error.
pid_t StartProgramChild(const GuardianArgs& args, int& error) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = errno;
    return -1;
  }
  const pid_t guardian = getpid();
  const pid_t program = fork();
  if (program == 0) {
    close(report[0]);
    setpgid(0, 0);
    // Should the guardian itself be killed, the program goes with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != guardian) _exit(kExecFailed);
    ExecPlan(args.plan, args.argv.data(), report[1]);
  }
  error = errno;
  close(report[1]);
  if (program < 0) {
    close(report[0]);
    return -1;
  }
  // Both sides set the group, so it exists whichever runs first.
  setpgid(program, program);
  error = ExecError(report[0]);
  if (error == 0) return program;
  ReapChild(program);
  return -1;
}

// Reaps whatever of the tree has ended. The program itself is looked at without being reaped:
// as long as it is a zombie its pid, and so its group's id, belongs to nobody else, so its group
// is killed first (the music is over) and only then is the program reaped.
void ReapEnded(pid_t program, bool& programReaped) {
  for (;;) {
    siginfo_t ended{};
    if (waitid(P_ALL, 0, &ended, WEXITED | WNOHANG | WNOWAIT | __WALL) != 0 || ended.si_pid == 0)
      return;
    if (ended.si_pid == program) {
      kill(-program, SIGKILL);
      programReaped = true;
    }
    int status = 0;
    waitpid(ended.si_pid, &status, __WALL);
  }
}

// Sleeps until told to stop, reaping whatever of the tree ends on its own meanwhile.
void WaitForStop(int stopFd, pid_t program, bool& programReaped) {
  sigset_t waking;
  sigprocmask(SIG_SETMASK, nullptr, &waking);
  sigdelset(&waking, SIGTERM);
  sigdelset(&waking, SIGCHLD);
  while (stopRequested == 0) {
    ReapEnded(program, programReaped);
    pollfd stop{stopFd, POLLIN, 0};
    if (ppoll(&stop, 1, nullptr, &waking) > 0) return;
  }
}

void Report(int reportFd, int word) {
  ssize_t ignored = write(reportFd, &word, sizeof word);
  (void)ignored;
  close(reportFd);
}

}  // namespace

[[noreturn]] void RunGuardian(const GuardianArgs& args) {
  KeepOnly(args.stopFd, args.reportFd);
  // The launcher's own quit signals are for the launcher: it stops us when it quits.
  SetHandler(SIGINT, SIG_IGN);
  SetHandler(SIGHUP, SIG_IGN);
  SetHandler(SIGPIPE, SIG_IGN);
  SetHandler(SIGTERM, OnStopSignal);
  SetHandler(SIGCHLD, OnChildSignal);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigaddset(&blocked, SIGCHLD);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 || prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) {
    Report(args.reportFd, -errno);
    _exit(kExecFailed);
  }
  // The launcher may have died before the parent-death signal was set: start nothing then.
  if (getppid() != args.launcher) _exit(kExecFailed);
  int error = 0;
  const pid_t program = StartProgramChild(args, error);
  Report(args.reportFd, program > 0 ? program : -error);
  if (program < 0) _exit(kExecFailed);
  bool programReaped = false;
  WaitForStop(args.stopFd, program, programReaped);
  EndProcessTree(programReaped ? 0 : program);
  _exit(0);
}

}  // namespace host::sdl
