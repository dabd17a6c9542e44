// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/win32/host_state.h"
#include "host/win32/quit_signals.h"

namespace host {
namespace {

bool initialised = false;

// A program started from a console shares it, so Ctrl-C there and closing it reach us; started
// from the desktop it has none and opens none.
void JoinParentConsole() {
  if (GetConsoleWindow() == nullptr) AttachConsole(ATTACH_PARENT_PROCESS);
}

}  // namespace

int InitHost() {
  if (initialised) return 1;
  JoinParentConsole();
  win32::InstallQuitSignals();
  initialised = true;
  // Windows always has a desktop to open windows on.
  return 1;
}

void EndHost() {
  win32::CloseRenderSurface();
  win32::DestroyAllWindows();
  win32::FreeAllImages();
  if (!initialised) return;
  win32::RestoreQuitSignals();
  initialised = false;
}

}  // namespace host
