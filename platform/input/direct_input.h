// The DirectInput object: it hands out the system keyboard.
#pragma once

#include <dinput.h>

namespace platform::input {

// Reference-counted and created on the heap, since Release ends its life with delete this.
class DirectInput final : public IDirectInput8A {
 public:
  DirectInput() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* device,
                                         LPUNKNOWN outer) override;
  HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) override;

 private:
  // Private, so a DirectInput cannot be put on the stack or deleted through its own type.
  ~DirectInput() override = default;

  // Starts at 1 for the creator, who therefore makes no AddRef call.
  ULONG references_ = 1;
};

}  // namespace platform::input
