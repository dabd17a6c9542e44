// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "host/win32/host_state.h"

namespace host {

void ShowMessageBox(const std::string& caption, const std::string& text, int type) {
  // Type 0, the only one in use, is MB_OK: a plain box with an OK button.
  MessageBoxA(win32::WindowOf(0), text.c_str(), caption.c_str(), static_cast<UINT>(type));
}

}  // namespace host
