#include "host/sdl/quit_signals.h"

#include <signal.h>

#include <array>
#include <csignal>

namespace host::sdl {
namespace {

constexpr std::array kQuitSignals{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t quitSignalled = 0;
std::array<struct sigaction, kQuitSignals.size()> previous{};
bool installed = false;

void OnQuitSignal(int) {
  quitSignalled = 1;
}

}  // namespace

void InstallQuitSignals() {
  if (installed) return;
  quitSignalled = 0;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking wait should come back early and notice the request.
  action.sa_flags = 0;
  for (size_t i = 0; i < kQuitSignals.size(); ++i)
    sigaction(kQuitSignals[i], &action, &previous[i]);
  installed = true;
}

void RestoreQuitSignals() {
  if (!installed) return;
  for (size_t i = 0; i < kQuitSignals.size(); ++i)
    sigaction(kQuitSignals[i], &previous[i], nullptr);
  installed = false;
}

bool QuitSignalled() {
  return quitSignalled != 0;
}

}  // namespace host::sdl
