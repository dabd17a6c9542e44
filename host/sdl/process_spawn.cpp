/*
 * Starts programs by fork and exec and learns the outcome through a close-on-exec pipe: a
 * successful exec closes the child's write end, so the parent reads end of file, while FailChild
 * sends errno first. The parent closes its own write end before reading, or that end of file would
 * never come. Argument pointers are built before fork, since the child must not allocate.
 */
#include "host/sdl/process_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <linux/close_range.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace host::sdl {
namespace {

constexpr int kSignalsToReset[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGCHLD, SIGQUIT};

// Everything the child needs, prepared before fork: after fork only async-signal-safe calls.
struct ChildArgs {
  const LaunchPlan& plan;
  std::vector<char*> argv;
  pid_t parent;
  int reportFd;
};

[[noreturn]] void FailChild(int reportFd) {
  // Saved first, because write may change errno.
  const int error = errno;
  ssize_t ignored = write(reportFd, &error, sizeof error);
  (void)ignored;
  _exit(kExecFailed);
}

// An ignored signal stays ignored across exec and the blocked mask is inherited, so both are put
// back here.
void ResetSignals() {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  for (int signal : kSignalsToReset) sigaction(signal, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  // Unblocking comes last: a signal held back until now meets its default action, not a handler of
  // ours.
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool SilenceStandardStreams() {
  const int null = open("/dev/null", O_RDWR);
  if (null < 0) return false;
  for (int fd = 0; fd <= 2; ++fd)
    if (dup2(null, fd) < 0) return false;
  // If a standard stream was closed, open may have returned 0, 1 or 2; that descriptor is now a
  // stream itself and must stay open.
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

std::vector<char*> ArgvPointers(const LaunchPlan& plan) {
  std::vector<char*> pointers;
  for (const std::string& arg : plan.argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Descriptors are only marked close-on-exec, not closed, so reportFd still carries an error from
// any later step, execv included.
[[noreturn]] void ExecPlan(const LaunchPlan& plan, char* const* argv, int reportFd) {
  ResetSignals();
  // Nothing of ours (display connection, files) is handed on to the program.
  close_range(kFirstInheritedFd, ~0u, CLOSE_RANGE_CLOEXEC);
  if (plan.hidden && !SilenceStandardStreams()) FailChild(reportFd);
  if (!plan.directory.empty() && chdir(plan.directory.c_str()) != 0) FailChild(reportFd);
  execv(plan.path.c_str(), argv);
  FailChild(reportFd);
}

// True when the report pipe closed without a word: exec succeeded.
bool ExecSucceeded(int readFd) {
  int error = 0;
  ssize_t got;
  do {
    got = read(readFd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(readFd);
  // Zero bytes is end of file; an errno that arrived, or a failed read, counts as not started.
  return got == 0;
}

void ReapChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

pid_t SpawnChild(const LaunchPlan& plan) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  ChildArgs args{plan, ArgvPointers(plan), getpid(), report[1]};
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    RunProgram(args);
  }
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    return -1;
  }
  if (ExecSucceeded(report[0])) return pid;
  ReapChild(pid);
  return -1;
}

// The middle process exits right after the second fork, which orphans the program. The program
// holds its own copy of the write end, so the read still waits for its exec.
bool SpawnDetached(const LaunchPlan& plan) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  ChildArgs args{plan, ArgvPointers(plan), getpid(), report[1]};
  const pid_t middle = fork();
  if (middle == 0) {
    close(report[0]);
    setsid();
    const pid_t program = fork();
    if (program < 0) FailChild(report[1]);
    if (program > 0) _exit(0);
    RunProgram(args);
  }
  close(report[1]);
  if (middle < 0) {
    close(report[0]);
    return false;
  }
  const bool started = ExecSucceeded(report[0]);
  ReapChild(middle);
  return started;
}

}  // namespace host::sdl
