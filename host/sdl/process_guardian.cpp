#include "host/sdl/process_guardian.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/sdl/process_tree.h"

namespace host::sdl {
namespace {

// How long StopGuarded gives the guardian before it takes the group down itself.
constexpr int kStopLimitMs = 2000;
constexpr long kStopPollNs = 200'000;

// Set in the guardian by the parent-death signal.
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

// Everything the guardian needs, prepared before fork: after fork only system calls.
struct GuardianArgs {
  const LaunchPlan& plan;
  std::vector<char*> argv;
  pid_t launcher;
  int stopFd;    // read end: hangs up when the launcher closes it or dies
  int reportFd;  // write end: the program's pid once it runs, or nothing
};

// The guardian holds on to its two pipes and nothing else of ours (no display connection).
void KeepOnly(int a, int b) {
  const unsigned int low = static_cast<unsigned int>(std::min(a, b));
  const unsigned int high = static_cast<unsigned int>(std::max(a, b));
  if (low > kFirstInheritedFd) close_range(kFirstInheritedFd, low - 1, 0);
  if (high > low + 1) close_range(low + 1, high - 1, 0);
  close_range(high + 1, ~0u, 0);
}

// Forks the program into a process group of its own; its pid once exec succeeded, else -1.
pid_t StartProgramChild(const GuardianArgs& args) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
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
  close(report[1]);
  if (program < 0) {
    close(report[0]);
    return -1;
  }
  // Both sides set the group, so it exists whichever runs first.
  setpgid(program, program);
  if (ExecSucceeded(report[0])) return program;
  ReapChild(program);
  return -1;
}

// Sleeps until told to stop, reaping whatever of the tree ends on its own meanwhile.
void WaitForStop(int stopFd) {
  sigset_t waking;
  sigprocmask(SIG_SETMASK, nullptr, &waking);
  sigdelset(&waking, SIGTERM);
  sigdelset(&waking, SIGCHLD);
  while (stopRequested == 0) {
    pollfd stop{stopFd, POLLIN, 0};
    if (ppoll(&stop, 1, nullptr, &waking) > 0) return;
    int status = 0;
    while (waitpid(-1, &status, WNOHANG | __WALL) > 0) {
    }
  }
}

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
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0 || prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
    _exit(kExecFailed);
  // The launcher may have died before the parent-death signal was set: start nothing then.
  if (getppid() != args.launcher) _exit(kExecFailed);
  const pid_t program = StartProgramChild(args);
  if (program < 0) _exit(kExecFailed);
  ssize_t ignored = write(args.reportFd, &program, sizeof program);
  (void)ignored;
  close(args.reportFd);
  WaitForStop(args.stopFd);
  EndProcessTree(program);
  _exit(0);
}

// The program's pid as the guardian reported it, or -1 when it could not start.
pid_t ReadProgramPid(int readFd) {
  pid_t program = -1;
  ssize_t got;
  do {
    got = read(readFd, &program, sizeof program);
  } while (got < 0 && errno == EINTR);
  close(readFd);
  return got == static_cast<ssize_t>(sizeof program) ? program : -1;
}

bool ReapedWithin(pid_t pid, int limitMs) {
  const timespec pause{0, kStopPollNs};
  for (long waitedNs = 0; waitedNs <= limitMs * 1'000'000L; waitedNs += kStopPollNs) {
    int status = 0;
    const pid_t reaped = waitpid(pid, &status, WNOHANG);
    if (reaped == pid || (reaped < 0 && errno == ECHILD)) return true;
    nanosleep(&pause, nullptr);
  }
  return false;
}

}  // namespace

std::optional<GuardedProgram> SpawnGuarded(const LaunchPlan& plan) {
  int stop[2];
  int report[2];
  if (pipe2(stop, O_CLOEXEC) != 0) return std::nullopt;
  if (pipe2(report, O_CLOEXEC) != 0) {
    close(stop[0]);
    close(stop[1]);
    return std::nullopt;
  }
  GuardianArgs args{plan, ArgvPointers(plan), getpid(), stop[0], report[1]};
  const pid_t guardian = fork();
  if (guardian == 0) RunGuardian(args);
  close(stop[0]);
  close(report[1]);
  const pid_t program = guardian < 0 ? -1 : ReadProgramPid(report[0]);
  if (guardian < 0) close(report[0]);
  GuardedProgram guarded{guardian, program, stop[1]};
  if (program > 0) return guarded;
  close(stop[1]);
  if (guardian > 0) ReapChild(guardian);
  return std::nullopt;
}

void StopGuarded(const GuardedProgram& program) {
  close(program.stopFd);
  if (ReapedWithin(program.guardian, kStopLimitMs)) return;
  // A guardian that does not answer (stopped, or stuck) is taken down with the group it guards.
  kill(program.guardian, SIGKILL);
  kill(-program.program, SIGKILL);
  ReapChild(program.guardian);
}

}  // namespace host::sdl
