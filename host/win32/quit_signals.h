// SPDX-License-Identifier: MIT
// Ctrl-C, Ctrl-Break and a closed console ask the program to quit the same way the window's
// close box does, so that every way out stops the music player.
#pragma once

#include <windows.h>

namespace host::win32 {

void InstallQuitSignals();
void RestoreQuitSignals();
// True once a console control event has arrived since InstallQuitSignals.
bool QuitSignalled();
// Signalled together with the request, so a wait for window messages wakes up for it; nullptr
// before InstallQuitSignals.
HANDLE QuitEvent();
// Tells a console that is closing that the quit exit has been taken, so it may end us.
void QuitFinished();

}  // namespace host::win32
