// SPDX-License-Identifier: MIT
#include "host/win32/host_state.h"

#include <set>
#include <string>

namespace host {

// Registers a window class the first time its name is seen; the static set of names lets a repeat
// call succeed at once, ignoring its procedure and icon.
bool win32::RegisterWindowClassOnce(const char* name, WNDPROC procedure, HICON icon) {
  static std::set<std::string> registered;
  if (registered.count(name) != 0) return true;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hIcon = icon;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = name;
  if (RegisterClassExA(&windowClass) == 0) return false;
  // Recorded only after success, so a name that failed is tried again on the next call.
  registered.insert(name);
  return true;
}

}  // namespace host
