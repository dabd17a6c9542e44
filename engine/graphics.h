// SPDX-License-Identifier: MIT
// The engine's own Direct3D 9 device on the launcher's window, its standing states and the
// frame cycle: clear and begin, end, present (with frame timing and device recovery).
#pragma once

#include <windows.h>
#include <d3d9.h>

#include <cstdint>

#include "host/host.h"

namespace engine {

// Results of OpenGraphics: 1 for success, otherwise the step that failed.
constexpr int32_t kOpenOk = 1;
constexpr int32_t kOpenCreateDeviceFailed = 2;
constexpr int32_t kOpenNoDepthFormat = 3;
constexpr int32_t kOpenNoWindowedDevice = 4;
constexpr int32_t kOpenDisplayModeFailed = 5;
constexpr int32_t kOpenUnavailable = 6;  // no Direct3D 9, or a device exists already
constexpr int32_t kOpenFontFailed = 10;  // the device stays open
constexpr int32_t kOpenCapsFailed = 11;

// Brings the engine up on window: lists, frame clock, timer resolution, Direct3D and DirectInput,
// the device with its standing states, the keyboard and the default text font.
int32_t OpenGraphics(HWND window);
// The presentation OpenGraphics asks for on window: the client area's size in displayFormat, one
// back buffer (lockable), a 16-bit depth buffer, windowed, presenting on the retrace.
D3DPRESENT_PARAMETERS WindowedPresentation(HWND window, D3DFORMAT displayFormat);

// Drawing rectangle x, y, width × height; from now on presentation uses it as well.
// 1 if the device accepted it, 0 if not (or without a device).
int32_t SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
// The colour BeginFrame clears to, always opaque. Always 0.
int32_t SetClearColor(host::Color color);
// 1: wireframe and unlit; anything else: solid and lit. Always 0.
int32_t SetWireframe(int32_t on);

// The frame cycle; each is harmless without a device and always returns 0.
int32_t BeginFrame();
int32_t EndFrame();
int32_t PresentFrame();

// The render and sampler states the rest of the engine relies on; set after the device is
// created and after every recovery.
void ApplyStandingStates();

int32_t ScreenWidth();
int32_t ScreenHeight();

}  // namespace engine
