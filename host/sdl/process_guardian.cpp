// SPDX-License-Identifier: MIT
#include "host/sdl/process_guardian.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/sdl/guardian_run.h"
#include "host/sdl/process_tree.h"
#include "host/sdl/quit_signals.h"

namespace host::sdl {

namespace {

// The system calls themselves: the C library's declarations are not usable from C++ everywhere.
int OpenPidfd(pid_t pid) {
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}
int SignalPidfd(int pidfd, int signal) {
  return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

}  // namespace

// How long StopGuarded gives the guardian before it takes the tree over itself.
constexpr std::chrono::milliseconds kStopLimit{2000};

// A thread of the launcher that waits for its guardian to end. A guardian that ends by itself has
// ended its tree; one that was killed (or stopped, which the watch turns into killed) has handed
// what is left of the tree to us, and the watch ends it. Then it reaps the guardian.
class GuardianWatch {
 public:
  GuardianWatch(pid_t guardian, int pidfd) : guardian_(guardian), pidfd_(pidfd) {
    // The quit signals are for the main thread, whose waits they cut short.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    thread_ = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  ~GuardianWatch() {
    if (thread_.joinable()) thread_.join();
    close(pidfd_);
  }
  GuardianWatch(const GuardianWatch&) = delete;
  GuardianWatch& operator=(const GuardianWatch&) = delete;

  // True once the guardian and all of the tree are gone (waits up to limit).
  bool WaitDone(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> held(lock_);
    return doneChanged_.wait_for(held, limit, [this] { return done_; });
  }
  // Kills the guardian; the watch then ends the tree itself. A pidfd: never a stranger.
  void KillGuardian() { SignalPidfd(pidfd_, SIGKILL); }
  void Join() { thread_.join(); }

 private:
  // Returns once the guardian has ended (it is left a zombie, its pid still ours); true when it
  // ended by itself, which it does only once the whole tree is gone.
  bool WaitForGuardianEnd() {
    int options = WEXITED | WSTOPPED | WNOWAIT;
    for (;;) {
      siginfo_t info{};
      if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_), &info, options) != 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (info.si_code == CLD_EXITED) return true;
      if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED) return false;
      // Stopped by someone else (the player can signal its parent): it guards nothing so.
      KillGuardian();
      options = WEXITED | WNOWAIT;
    }
  }

  void Run() {
    if (!WaitForGuardianEnd()) {
      // Whatever the guardian left has been handed to us; our own other children stay.
      const std::vector<pid_t> own = OwnChildren();
      EndProcessTree(0, TreeExceptions{own.data(), static_cast<int>(own.size())});
    }
    ReapOwnChild(guardian_);
    const std::lock_guard<std::mutex> held(lock_);
    done_ = true;
    doneChanged_.notify_all();
  }

  const pid_t guardian_;
  const int pidfd_;
  std::mutex lock_;
  std::condition_variable doneChanged_;
  bool done_ = false;
  std::thread thread_;
};

GuardedProgram::GuardedProgram() = default;
GuardedProgram::GuardedProgram(GuardedProgram&&) noexcept = default;
GuardedProgram& GuardedProgram::operator=(GuardedProgram&&) noexcept = default;
GuardedProgram::~GuardedProgram() = default;

namespace {

// The guardian's one word: the program's pid, or -errno; ECHILD when it ended without a word.
int ReadReport(int readFd, int& error) {
  int word = 0;
  ssize_t got;
  do {
    got = read(readFd, &word, sizeof word);
  } while (got < 0 && errno == EINTR);
  close(readFd);
  if (got != static_cast<ssize_t>(sizeof word) || word == 0) word = -ECHILD;
  if (word < 0) error = -word;
  return word;
}

void ClosePair(int pair[2]) {
  close(pair[0]);
  close(pair[1]);
}

}  // namespace

std::optional<GuardedProgram> SpawnGuarded(const LaunchPlan& plan, int& error) {
  // Orphans of the tree come to us should the guardian be gone, so that we can end them.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  int stop[2];
  int report[2];
  if (pipe2(stop, O_CLOEXEC) != 0) {
    error = errno;
    return std::nullopt;
  }
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = errno;
    ClosePair(stop);
    return std::nullopt;
  }
  GuardianArgs args{plan, ArgvPointers(plan), getpid(), stop[0], report[1]};
  const pid_t guardian = ForkOwnChild();
  if (guardian == 0) RunGuardian(args);
  error = errno;
  close(stop[0]);
  close(report[1]);
  if (guardian < 0) {
    close(report[0]);
    close(stop[1]);
    return std::nullopt;
  }
  // Our child, not yet reaped: the pidfd names the guardian and nothing else.
  const int pidfd = OpenPidfd(guardian);
  if (pidfd < 0) error = errno;
  const int word = ReadReport(report[0], error);
  if (pidfd < 0 || word < 0) {
    close(stop[1]);
    ReapOwnChild(guardian);
    if (pidfd >= 0) close(pidfd);
    return std::nullopt;
  }
  GuardedProgram guarded;
  guarded.guardian = guardian;
  guarded.program = word;
  guarded.stopFd = stop[1];
  guarded.stopFdWithHandlers = CloseOnQuitSignal(stop[1]);
  guarded.watch = std::make_unique<GuardianWatch>(guardian, pidfd);
  return guarded;
}

void StopGuarded(GuardedProgram& program) {
  if (program.stopFdWithHandlers)
    CloseUnlessQuitSignalled(program.stopFd);
  else
    close(program.stopFd);
  if (!program.watch->WaitDone(kStopLimit)) program.watch->KillGuardian();
  program.watch->Join();
}

}  // namespace host::sdl
