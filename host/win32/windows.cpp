// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/win32/host_state.h"

#include <map>

namespace host {
namespace {

constexpr const char* kWindowClass = "ZantoloWindow";
constexpr int kIconResource = 1;

std::map<int, HWND>& Windows() {
  static std::map<int, HWND> windows;
  return windows;
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing only asks; the frame loop decides, and the window stays until the end step.
      win32::QueueEvent(kCloseRequested);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // Direct3D paints the whole client area; erasing would only flicker
    case WM_SIZE:
      win32::FitRenderSurface(window);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// A caption with the system menu and its close box, but no sizing frame and no minimise or
// maximise box: the title screen has one size.
DWORD StyleOf(int flags) {
  if ((flags & kWindowTitleBar) == 0) return WS_POPUP;
  DWORD style = WS_CAPTION;
  if ((flags & kWindowSystemMenu) != 0) style |= WS_SYSMENU;
  return style;
}

// The outer rectangle whose client area is innerWidth × innerHeight at (x, y), or centred on
// the work area of the primary monitor.
RECT OuterRect(int x, int y, int innerWidth, int innerHeight, DWORD style, bool centred) {
  RECT rect{0, 0, innerWidth, innerHeight};
  AdjustWindowRectEx(&rect, style, FALSE, 0);
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  if (!centred)
    return RECT{x + rect.left, y + rect.top, x + rect.left + width, y + rect.top + height};
  RECT work{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
    work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const LONG left = work.left + (work.right - work.left - width) / 2;
  const LONG top = work.top + (work.bottom - work.top - height) / 2;
  return RECT{left, top, left + width, top + height};
}

void CloseWindow(int number) {
  const auto found = Windows().find(number);
  if (found == Windows().end()) return;
  DestroyWindow(found->second);
  Windows().erase(found);
}

}  // namespace

int OpenHostWindow(int number, int x, int y, int innerWidth, int innerHeight,
                   const std::string& title, int flags) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kIconResource));
  if (number < 0 || innerWidth <= 0 || innerHeight <= 0 ||
      !win32::RegisterWindowClassOnce(kWindowClass, WindowProcedure, icon)) {
    return 0;
  }
  CloseWindow(number);
  const DWORD style = StyleOf(flags);
  const RECT outer = OuterRect(x, y, innerWidth, innerHeight, style, (flags & kWindowCentred) != 0);
  HWND window = CreateWindowExA(0, kWindowClass, title.c_str(), style, outer.left, outer.top,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window == nullptr) return 0;
  Windows()[number] = window;
  ShowWindow(window, SW_SHOW);
  // Started by the user, the program may take the foreground: keys then reach it at once.
  SetForegroundWindow(window);
  UpdateWindow(window);
  return 1;
}

HWND WindowHandle(int number) {
  return win32::WindowOf(number);
}

void SetWindowHidden(int number, int hidden) {
  HWND window = win32::WindowOf(number);
  if (window == nullptr) return;
  // SW_SHOWNORMAL also brings a minimised or maximised window back to its normal state.
  ShowWindow(window, hidden != 0 ? SW_HIDE : SW_SHOWNORMAL);
}

HWND win32::WindowOf(int number) {
  const auto found = Windows().find(number);
  return found != Windows().end() ? found->second : nullptr;
}

bool win32::IsHostWindow(HWND window) {
  if (window == nullptr) return false;
  for (const auto& [number, ours] : Windows())
    if (ours == window) return true;
  return false;
}

void win32::DestroyAllWindows() {
  for (const auto& [number, window] : Windows()) DestroyWindow(window);
  Windows().clear();
}

}  // namespace host
