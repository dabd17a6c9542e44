// SPDX-License-Identifier: MIT
#include "input/direct_input.h"

#include "input/keyboard_device.h"

#include <new>

namespace platform::input {
namespace {

// Creates the DirectInput object and, through it, keyboard devices. DirectInput8Create checks the
// version and interface before building the object, whose CreateDevice then accepts only the
// system keyboard's GUID. Both clear the caller's pointer before the later checks, so a failed
// call leaves null there.
constexpr DWORD kSupportedVersion = 0x0800;

}  // namespace

HRESULT DirectInput::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) {
  if (device == nullptr) return DIERR_INVALIDPARAM;
  *device = nullptr;
  if (outer != nullptr) return DIERR_NOAGGREGATION;
  // The keyboard is the only device there is: the mouse and game controllers are not offered.
  if (rguid != GUID_SysKeyboard) return DIERR_DEVICENOTREG;
  *device = new (std::nothrow) KeyboardDevice();
  return *device != nullptr ? DI_OK : DIERR_OUTOFMEMORY;
}

// DI_NOTATTACHED is itself a success code, so callers must compare with DI_OK rather than test
// SUCCEEDED.
HRESULT DirectInput::GetDeviceStatus(REFGUID rguidInstance) {
  return rguidInstance == GUID_SysKeyboard ? DI_OK : DI_NOTATTACHED;
}

}  // namespace platform::input

HRESULT WINAPI DirectInput8Create(HINSTANCE /*hinst*/, DWORD dwVersion, REFIID riidltf,
                                  LPVOID* ppvOut, LPUNKNOWN punkOuter) {
  using platform::input::kSupportedVersion;
  if (ppvOut == nullptr) return DIERR_INVALIDPARAM;
  *ppvOut = nullptr;
  // The version must match exactly: 0x0700 is refused as too old, 0x0801 as too new.
  if (dwVersion < kSupportedVersion) return DIERR_OLDDIRECTINPUTVERSION;
  if (dwVersion > kSupportedVersion) return DIERR_BETADIRECTINPUTVERSION;
  if (riidltf != IID_IDirectInput8A) return DIERR_NOINTERFACE;
  if (punkOuter != nullptr) return DIERR_NOAGGREGATION;
  // Held as the interface type so that the void pointer stored below converts back to
  // IDirectInput8A correctly.
  IDirectInput8A* directInput = new (std::nothrow) platform::input::DirectInput();
  if (directInput == nullptr) return DIERR_OUTOFMEMORY;
  *ppvOut = directInput;
  return DI_OK;
}
