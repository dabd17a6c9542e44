// SPDX-License-Identifier: MIT
#include "host/win32/quit_signals.h"

#include <atomic>

namespace host::win32 {
namespace {

// Windows ends the process soon after the handler of a closing console returns; we wait for
// the quit exit up to a little less than the system's own limit (five seconds).
constexpr DWORD kCloseGraceMs = 4500;

std::atomic<bool> quitSignalled{false};
HANDLE quitEvent = nullptr;
HANDLE finishedEvent = nullptr;
bool installed = false;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      quitSignalled = true;
      SetEvent(quitEvent);
      if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        WaitForSingleObject(finishedEvent, kCloseGraceMs);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void InstallQuitSignals() {
  if (installed) return;
  quitSignalled = false;
  // Made once: a handler from an earlier round may still hold them.
  if (quitEvent == nullptr) quitEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (finishedEvent == nullptr) finishedEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(quitEvent);
  ResetEvent(finishedEvent);
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  installed = true;
}

void RestoreQuitSignals() {
  if (!installed) return;
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  // A handler still waiting for us is let go.
  QuitFinished();
  installed = false;
}

bool QuitSignalled() {
  return quitSignalled;
}

HANDLE QuitEvent() {
  return quitEvent;
}

void QuitFinished() {
  if (finishedEvent != nullptr) SetEvent(finishedEvent);
}

}  // namespace host::win32
