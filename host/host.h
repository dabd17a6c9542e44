// SPDX-License-Identifier: MIT
// The host toolkit: what the launcher and the engine need of the system beneath them —
// processes, the window and its events, the rendering-surface gate, the message box, numbered
// images with pixel drawing, colours and random numbers. Implemented on Linux in host/sdl, on
// Windows in host/win32.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace host {

// A colour as red + 256 × green + 65536 × blue; the high byte is 0.
using Color = uint32_t;

// A started program kept for StopProgram; 0 means none.
using ProgramHandle = intptr_t;

// Flags of StartProgram.
constexpr int kStartWait = 1;        // wait until the program has ended
constexpr int kStartHidden = 2;      // no window, no console: standard streams go nowhere
constexpr int kStartKeepHandle = 4;  // return a handle for StopProgram (else the result is 1)

// Flags of OpenHostWindow.
constexpr int kWindowTitleBar = 1;    // caption with the system menu and the close box
constexpr int kWindowSystemMenu = 2;  // system menu (always together with the title bar)
constexpr int kWindowCentred = 4;     // centred on the screen; replaces x and y

// The event PollWindowEvent returns when the user asks the window to close.
constexpr int kCloseRequested = 13116;

// Brings up the facilities the program uses (windows and events, processes, images). Safe to
// call more than once. Returns 1 when a display could be opened, else 0.
int InitHost();
// The end step: closes the rendering surface, destroys the windows, frees every image.
void EndHost();

// Starts program with parameters (split into arguments as a Windows command line is split, never
// through a shell). The program is looked up in directory (empty: the current one) first, then
// on PATH. Returns the handle (kStartKeepHandle), 1 (started, no handle kept) or 0 (not started).
// A kept program is killed when the launcher dies, so it never outlives it; any other program
// runs on its own (its own session, not our child) and outlives the launcher.
ProgramHandle StartProgram(const std::string& program, const std::string& parameters,
                           const std::string& directory, int flags);
// Ends a kept program at once and reaps it; 0, unknown and already stopped handles are ignored.
void StopProgram(ProgramHandle program);
// Why the last StartProgram that returned 0 could not start its program, in the system's words
// ("No such file or directory"); empty after a start that succeeded.
std::string LastStartError();

// Opens window number (0…) with the given inner size and title; shown at once.
// Returns 1 on success, 0 on failure.
int OpenHostWindow(int number, int x, int y, int innerWidth, int innerHeight,
                   const std::string& title, int flags);
// The platform handle of the window, or 0 when it is not open. On Linux a window handle is the
// SDL_Window* itself; the software Direct3D device and the keyboard rely on that.
HWND WindowHandle(int number);
// hidden 0 shows the window in its normal state, anything else hides it.
void SetWindowHidden(int number, int hidden);
// A queued event if any; else waits up to timeoutMs (−1: no limit) for one, handles it and
// returns a non-zero code (kCloseRequested for a close request); 0 when none came. SIGINT,
// SIGTERM and SIGHUP count as a close request too, even one that came before InitHost.
int PollWindowEvent(int timeoutMs);

// What the game controllers ask for, read in the background (focus or not), any controller:
constexpr int kGamepadWindowed = 1;    // A or Start  (as key 1)
constexpr int kGamepadFullScreen = 2;  // X or Y      (as key 2)
constexpr int kGamepadQuit = 4;        // B or Back   (as Escape)
// The bits of the buttons held now; 0 without controllers.
int HeldGamepadChoices();

// 1 once the display went away under the running program (the X server ended, or another
// client killed our connection or destroyed our window), else 0; PollWindowEvent then reports a
// close request, so the frame loop ends the orderly way.
int DisplayLost();

// Opens the rendering surface on window: its own device, cleared black. Nothing is drawn
// through it. Returns 1 on success, 0 when there is no window or no device.
int OpenRenderSurface(HWND window, int x, int y, int width, int height, int stretch,
                      int rightOffset, int bottomOffset, int flipMode);

// Modal message box; type 0 has an OK button only. Without any display the caption and the
// text go to standard error.
void ShowMessageBox(const std::string& caption, const std::string& text, int type);

// Numbered 24-bit images, black when created. CreateHostImage returns 1, or 0 on failure
// (also for a size ≤ 0); creating an existing number replaces it.
int CreateHostImage(int number, int width, int height);
void FreeHostImage(int number);
int IsHostImage(int number);
int HostImageWidth(int number);
int HostImageHeight(int number);
// The bitmap that holds the pixels (readable with GetDIBits), or 0.
HBITMAP HostImageBitmap(int number);
// Begins drawing on the image; returns the drawing phase's device context or 0. The context
// stays valid after StopImageDrawing (until EndHost): GDI lets GetDIBits read a bitmap only
// while no context holds it, so read with it once the phase has ended.
HDC StartImageDrawing(int number);
// Sets one pixel of the image being drawn on; (0, 0) is the top left. Outside: ignored.
void PlotPixel(int x, int y, Color color);
void StopImageDrawing();

inline constexpr Color PackColor(int red, int green, int blue) {
  return static_cast<Color>(red) + 256u * static_cast<Color>(green) +
         65536u * static_cast<Color>(blue);
}

// The per-user config file: $XDG_CONFIG_HOME/zantolo/zantolo.toml (~/.config when unset or
// empty) on Linux, %APPDATA%\zantolo\zantolo.toml on Windows; empty when no home is known.
std::string UserConfigFile();

// Uniform random integer from 0 to max inclusive (0 for max ≤ 0); seeded from the clock on
// first use unless SeedRandom came first.
int RandomInt(int max);
void SeedRandom(uint32_t seed);

}  // namespace host
