// SPDX-License-Identifier: MIT
// What the parts of the Windows toolkit share: the window table, the quit request's wake-up and
// the end-step hooks.
#pragma once

#include <windows.h>

namespace host::win32 {

// The window with this number, or nullptr.
HWND WindowOf(int number);
// Whether window is one of our open top-level windows.
bool IsHostWindow(HWND window);
void DestroyAllWindows();
void FreeAllImages();
void CloseRenderSurface();
// Keeps the rendering surface filling window when it stretches; nothing when it does not.
void FitRenderSurface(HWND window);

// Registers one of our window classes, on a black background (Direct3D paints over it), the
// first time it is asked for; true when the class is there.
bool RegisterWindowClassOnce(const char* name, WNDPROC procedure, HICON icon);

// Stops every program StartProgram keeps, as StopProgram does.
void StopEveryProgram();

// Returns when the DirectX runtime's D3DX library can be loaded; otherwise stops the music,
// tells the user (standard error, and a box over window with its caption) and ends the program
// with exit code 1.
void RequireDirectXRuntime(HWND window);

// Queues an event for PollWindowEvent (the window procedure's close request).
void QueueEvent(int code);

}  // namespace host::win32
