// SPDX-License-Identifier: MIT
// SIGINT, SIGTERM and SIGHUP ask the program to quit the same way the window's close box does,
// so that every way out stops the music player. On Linux the first stage (first_stage/) blocks
// them before this program is even loaded; they are caught from its first moments (before main)
// to its last: a request that comes early is answered once the frame loop asks, and one that
// comes during the end step changes nothing. SIGPIPE is ignored throughout:
// a closed standard error must not end the program before the music stops.
#pragma once

namespace host::sdl {

// Installs the handlers (again, should anyone have replaced them); keeps a pending request.
void InstallQuitSignals();
// True once one of the signals has arrived since the program started or the last ForgetQuitRequest.
bool QuitSignalled();
// The end step has answered the request; a later signal asks anew.
void ForgetQuitRequest();

// A pipe whose closing stops the music: the handlers close it themselves the moment a quit
// signal arrives, whatever the main thread is waiting on (a frozen X server, say). False when
// there is no room for it: then it is still the caller's to close.
bool CloseOnQuitSignal(int fd);
// Closes a pipe CloseOnQuitSignal took, unless a quit signal has closed it already.
void CloseUnlessQuitSignalled(int fd);

}  // namespace host::sdl
