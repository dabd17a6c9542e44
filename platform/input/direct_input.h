// SPDX-License-Identifier: MIT
// The DirectInput object: it hands out the system keyboard.
#pragma once

#include <dinput.h>

#include "com/com_object.h"

namespace platform::input {

class DirectInput final : public com::ComObject<IDirectInput8A, IID_IDirectInput8A> {
 public:
  DirectInput() = default;

  HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* device,
                                         LPUNKNOWN outer) override;
  HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) override;

 private:
  // Private, so a DirectInput cannot be put on the stack or deleted through its own type.
  ~DirectInput() override = default;
};

}  // namespace platform::input
