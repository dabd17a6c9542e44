// SPDX-License-Identifier: MIT
#include "input/keyboard_device.h"

#include "input/window_check.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace platform::input {
namespace {

// Implements the keyboard's life as a DirectInput device: a data format is set, Acquire opens a
// source, and GetDeviceState copies its keys into the caller's buffer. Format and cooperative
// level can change only while the device is not acquired. Losing focus in foreground mode, or a
// failed read, ends the acquisition.
constexpr DWORD kSharing = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE;
constexpr DWORD kFocus = DISCL_FOREGROUND | DISCL_BACKGROUND;
constexpr DWORD kKnownLevels = kSharing | kFocus | DISCL_NOWINKEY;

// False when neither flag of the pair is set, and also when both are.
bool ExactlyOne(DWORD flags, DWORD pair) {
  const DWORD chosen = flags & pair;
  return chosen != 0 && chosen != pair;
}

bool HasFocus(HWND window) {
  // The focus flag follows the window system's events; bring them in first.
  SDL_PumpEvents();
  // The window handle is really an SDL_Window pointer.
  return (SDL_GetWindowFlags(reinterpret_cast<SDL_Window*>(window)) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

}  // namespace

HRESULT KeyboardDevice::SetDataFormat(LPCDIDATAFORMAT lpdf) {
  if (lpdf == nullptr) return DIERR_INVALIDPARAM;
  if (acquired_) return DIERR_ACQUIRED;
  auto layout = LayoutForKeyboard(*lpdf);
  if (!layout) return DIERR_INVALIDPARAM;
  // Replaced only after the new format passed, so a rejected one leaves the earlier layout in
  // place.
  layout_ = std::move(layout);
  return DI_OK;
}

HRESULT KeyboardDevice::SetCooperativeLevel(HWND hwnd, DWORD dwFlags) {
  if ((dwFlags & ~kKnownLevels) != 0 || !ExactlyOne(dwFlags, kSharing) ||
      !ExactlyOne(dwFlags, kFocus))
    return DIERR_INVALIDPARAM;
  // A keyboard cannot be taken away from every other program while ours is in the background.
  if ((dwFlags & DISCL_EXCLUSIVE) && (dwFlags & DISCL_BACKGROUND)) return DIERR_UNSUPPORTED;
  if (!IsOpenWindow(hwnd)) return DIERR_INVALIDPARAM;
  if (acquired_) return DIERR_ACQUIRED;
  // The source was opened for the old window's display; dropping it makes the next Acquire open
  // one for the new window.
  if (hwnd != window_) source_.reset();
  window_ = hwnd;
  foreground_ = (dwFlags & DISCL_FOREGROUND) != 0;
  return DI_OK;
}

HRESULT KeyboardDevice::Acquire() {
  // GetDeviceState relies on this check when it uses layout_ without testing it.
  if (!layout_) return DIERR_INVALIDPARAM;
  if (acquired_) return S_FALSE;
  if (foreground_ && !(IsOpenWindow(window_) && HasFocus(window_))) return DIERR_OTHERAPPHASPRIO;
  if (!source_) source_ = OpenKeyboardSource(window_);
  if (!source_) return DIERR_GENERIC;
  acquired_ = true;
  return DI_OK;
}

HRESULT KeyboardDevice::Unacquire() {
  if (!acquired_) return DI_NOEFFECT;
  acquired_ = false;
  return DI_OK;
}

HRESULT KeyboardDevice::GetDeviceState(DWORD cbData, LPVOID lpvData) {
  if (lpvData == nullptr) return DIERR_INVALIDPARAM;
  if (!acquired_) return DIERR_NOTACQUIRED;
  // An exact match keeps every slot offset, already checked against dataSize, inside the caller's
  // buffer.
  if (cbData != layout_->dataSize) return DIERR_INVALIDPARAM;
  KeyStates keys{};
  const bool stillOurs = !foreground_ || (IsOpenWindow(window_) && HasFocus(window_));
  if (!stillOurs || !source_->Read(keys)) {
    // Later calls return DIERR_NOTACQUIRED until Acquire succeeds again; the caller's buffer is
    // left untouched.
    acquired_ = false;
    return DIERR_INPUTLOST;
  }
  auto* bytes = static_cast<uint8_t*>(lpvData);
  // Bytes that no slot covers, such as those of skipped optional objects, read as 0.
  std::memset(bytes, 0, cbData);
  for (const KeySlot& slot : layout_->slots) bytes[slot.offset] = keys[slot.key];
  return DI_OK;
}

HRESULT KeyboardDevice::Poll() {
  if (!acquired_) return DIERR_NOTACQUIRED;
  // The state is taken afresh at every GetDeviceState; there is nothing to poll.
  return DI_NOEFFECT;
}

}  // namespace platform::input
