// SPDX-License-Identifier: MIT
#include "host/sdl/quit_signals.h"

#include <signal.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "host/sdl/quit_signal_set.h"

namespace host::sdl {
namespace {

volatile std::sig_atomic_t quitSignalled = 0;

// The pipes the handlers close; -1 is a free place. Whoever takes a pipe out of its place closes
// it, so it is closed once, and never a descriptor that reused its number.
constexpr int kClosablePipes = 8;
constexpr int kFree = -1;
std::atomic<int> closable[kClosablePipes] = {kFree, kFree, kFree, kFree,
                                             kFree, kFree, kFree, kFree};
static_assert(std::atomic<int>::is_always_lock_free, "the handlers need a lock-free exchange");

void OnQuitSignal(int) {
  const int savedErrno = errno;
  quitSignalled = 1;
  for (std::atomic<int>& place : closable) {
    const int fd = place.exchange(kFree);
    if (fd != kFree) close(fd);
  }
  errno = savedErrno;
}

// Runs once every library is loaded but before any of them is initialised (which takes a few
// milliseconds of its own) and long before main. A signal that came while the libraries were
// loaded has waited, blocked by the first stage, and reaches its handler here.
void InstallAtStart(int, char**, char**) {
  InstallQuitSignals();
}
[[gnu::used,
  gnu::section(".preinit_array")]] void (*const kInstallAtStart)(int, char**,
                                                                 char**) = InstallAtStart;

}  // namespace

void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking wait should come back early and notice the request.
  action.sa_flags = 0;
  sigset_t quit;
  sigemptyset(&quit);
  for (int signal : kQuitSignals) {
    sigaction(signal, &action, nullptr);
    sigaddset(&quit, signal);
  }
  // A parent that left them blocked would otherwise make the program deaf to them; one already
  // pending is delivered here, to the handler.
  sigprocmask(SIG_UNBLOCK, &quit, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool QuitSignalled() {
  return quitSignalled != 0;
}

void ForgetQuitRequest() {
  quitSignalled = 0;
}

bool CloseOnQuitSignal(int fd) {
  for (std::atomic<int>& place : closable) {
    int expected = kFree;
    if (place.compare_exchange_strong(expected, fd)) return true;
  }
  return false;
}

void CloseUnlessQuitSignalled(int fd) {
  for (std::atomic<int>& place : closable) {
    int expected = fd;
    if (place.compare_exchange_strong(expected, kFree)) {
      close(fd);
      return;
    }
  }
}

}  // namespace host::sdl
