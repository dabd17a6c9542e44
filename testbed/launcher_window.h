// SPDX-License-Identifier: MIT
// The launcher's window and the engine on it, as the launcher brings them up at start: for the
// tests, the shot tool, the benchmarks and the fuzzers. A device of one's own on that window
// takes the engine's presentation parameters.
#pragma once

#include <windows.h>
#include <d3d9.h>

#include "video_driver.h"

namespace testbed {

constexpr int kWidth = 1000;
constexpr int kHeight = 504;

// The host toolkit and window 0 of the launcher's size, titled title, on the screen chosen;
// nullptr when it could not be opened.
HWND OpenLauncherWindow(const char* title, Screen screen);
// That window and OpenGraphics on it; true when the engine is up.
bool OpenEngine(const char* title, Screen screen);

// What the engine asks for on window: the client area's size, X8R8G8B8, a 16-bit depth buffer,
// a lockable back buffer, presenting on the retrace.
D3DPRESENT_PARAMETERS EnginePresentation(HWND window);

}  // namespace testbed
