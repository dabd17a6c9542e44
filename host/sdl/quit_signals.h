// SIGINT, SIGTERM and SIGHUP ask the program to quit the same way the window's close box does,
// so that every way out stops the music player.
#pragma once

namespace host::sdl {

void InstallQuitSignals();
void RestoreQuitSignals();
// True once one of the signals has arrived since InstallQuitSignals.
bool QuitSignalled();

}  // namespace host::sdl
