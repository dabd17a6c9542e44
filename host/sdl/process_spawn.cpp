// SPDX-License-Identifier: MIT
#include "host/sdl/process_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace host::sdl {
namespace {

// Starts programs by fork and exec and learns through a close-on-exec pipe whether the exec
// worked. The launcher closes its copy of the write end and reads: a successful exec closes the
// child's copy and gives end of file, while a failed step sends its errno. SpawnChild keeps the
// program as a direct child; SpawnDetached forks twice and reaps only the process in between.
// Forks made through ForkOwnChild stay in a locked list until reaped, so that they can be told
// from adopted orphans.
constexpr int kSignalsToReset[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGQUIT};

// Everything the child needs, prepared before fork: after fork only async-signal-safe calls.
struct ChildArgs {
  const LaunchPlan& plan;
  std::vector<char*> argv;
  // Taken before fork, so the child can compare it with getppid() and notice that the launcher has
  // gone.
  pid_t parent;
  int reportFd;
};

struct OwnChildList {
  std::mutex lock;
  std::vector<pid_t> pids;
};

OwnChildList& Own() {
  static OwnChildList own;
  return own;
}

// The emulator's middle process must hand it to init, not to us: while it runs we are no
// subreaper (the kept program's tree is ours again the moment it has gone).
class NoSubreaperMeanwhile {
 public:
  NoSubreaperMeanwhile() {
    prctl(PR_GET_CHILD_SUBREAPER, &was_);
    // Restored only if it was set: a launcher that was no subreaper does not become one here.
    if (was_ != 0) prctl(PR_SET_CHILD_SUBREAPER, 0);
  }
  ~NoSubreaperMeanwhile() {
    if (was_ != 0) prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  NoSubreaperMeanwhile(const NoSubreaperMeanwhile&) = delete;
  NoSubreaperMeanwhile& operator=(const NoSubreaperMeanwhile&) = delete;

 private:
  int was_ = 0;
};

[[noreturn]] void FailChild(int reportFd) {
  // Saved first, as write may change errno.
  const int error = errno;
  ssize_t ignored = write(reportFd, &error, sizeof error);
  (void)ignored;
  _exit(kExecFailed);
}

// Exec keeps ignored signals ignored and the mask as it is, so both are reset here. The mask is
// opened last, when none of the launcher's handlers for these signals can run any more.
void ResetSignals() {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  for (int signal : kSignalsToReset) sigaction(signal, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool SilenceStandardStreams() {
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) return false;
  for (int fd = 0; fd <= 2; ++fd)
    if (dup2(null, fd) < 0) return false;
  // With a standard stream closed at the start, open may return 0, 1 or 2; that descriptor is then
  // one of the three and must stay open.
  if (null > 2) close(null);
  return true;
}

// Runs in the child; ends in exec or _exit.
[[noreturn]] void RunProgram(const ChildArgs& args) {
  if (args.plan.dieWithUs) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) FailChild(args.reportFd);
    // The launcher may have died before the request took hold; then nobody would kill us.
    if (getppid() != args.parent) _exit(kExecFailed);
  }
  ExecPlan(args.plan, args.argv.data(), args.reportFd);
}

}  // namespace

// Two arguments give three pointers, as execv needs a null at the end.
std::vector<char*> ArgvPointers(const LaunchPlan& plan) {
  std::vector<char*> pointers;
  for (const std::string& arg : plan.argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Descriptors are only marked close-on-exec, so reportFd still works when a later step fails.
[[noreturn]] void ExecPlan(const LaunchPlan& plan, char* const* argv, int reportFd) {
  ResetSignals();
  // Nothing of ours (display connection, files) is handed on to the program.
  close_range(kFirstInheritedFd, ~0u, CLOSE_RANGE_CLOEXEC);
  if (plan.hidden && !SilenceStandardStreams()) FailChild(reportFd);
  if (!plan.directory.empty() && chdir(plan.directory.c_str()) != 0) FailChild(reportFd);
  execv(plan.path.c_str(), argv);
  FailChild(reportFd);
}

// Blocks until every write end is closed or an errno arrives, so the caller must close its own
// first.
int ExecError(int readFd) {
  int error = 0;
  ssize_t got;
  do {
    got = read(readFd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(readFd);
  if (got == 0) return 0;
  // A child that died before it could say why.
  return got == static_cast<ssize_t>(sizeof error) && error != 0 ? error : ECHILD;
}

void ReapChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

pid_t ForkOwnChild() {
  OwnChildList& own = Own();
  // Held across fork, so that OwnChildren cannot miss a child that already exists.
  const std::lock_guard<std::mutex> held(own.lock);
  const pid_t pid = fork();
  if (pid > 0) own.pids.push_back(pid);
  return pid;
}

void ReapOwnChild(pid_t pid) {
  // Waits without the lock, as the program may run for long; the pid stays listed until it is
  // reaped.
  ReapChild(pid);
  OwnChildList& own = Own();
  const std::lock_guard<std::mutex> held(own.lock);
  own.pids.erase(std::remove(own.pids.begin(), own.pids.end(), pid), own.pids.end());
}

std::vector<pid_t> OwnChildren() {
  OwnChildList& own = Own();
  const std::lock_guard<std::mutex> held(own.lock);
  return own.pids;
}

pid_t SpawnChild(const LaunchPlan& plan, int& error) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = errno;
    return -1;
  }
  ChildArgs args{plan, ArgvPointers(plan), getpid(), report[1]};
  const pid_t pid = ForkOwnChild();
  if (pid == 0) {
    close(report[0]);
    RunProgram(args);
  }
  error = errno;
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return -1;
  }
  error = ExecError(report[0]);
  if (error == 0) return pid;
  ReapOwnChild(pid);
  return -1;
}

bool SpawnDetached(const LaunchPlan& plan, int& error) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = errno;
    return false;
  }
  ChildArgs args{plan, ArgvPointers(plan), getpid(), report[1]};
  // Must outlive the reaping of middle, since the program gets its new parent when middle exits.
  const NoSubreaperMeanwhile toInit;
  const pid_t middle = ForkOwnChild();
  if (middle == 0) {
    close(report[0]);
    // Called before the second fork: the program joins the new session without leading it, so it
    // cannot acquire a controlling terminal.
    setsid();
    const pid_t program = fork();
    if (program < 0) FailChild(report[1]);
    if (program > 0) _exit(0);
    // Needs dieWithUs unset, because the parent here is not args.parent.
    RunProgram(args);
  }
  error = errno;
  close(report[1]);
  if (middle < 0) {
    close(report[0]);
    return false;
  }
  error = ExecError(report[0]);
  ReapOwnChild(middle);
  return error == 0;
}

}  // namespace host::sdl
