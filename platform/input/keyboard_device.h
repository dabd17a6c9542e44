// SPDX-License-Identifier: MIT
// The system keyboard as a DirectInput device: immediate state, any cooperative level that a
// keyboard supports, read from a KeyboardSource.
#pragma once

#include "com/com_object.h"
#include "input/data_format.h"
#include "input/keyboard_source.h"

#include <dinput.h>

#include <memory>
#include <optional>

namespace platform::input {

class KeyboardDevice final : public com::ComObject<IDirectInputDevice8A, IID_IDirectInputDevice8A> {
 public:
  KeyboardDevice() = default;

  HRESULT STDMETHODCALLTYPE Acquire() override;
  HRESULT STDMETHODCALLTYPE Unacquire() override;
  HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD cbData, LPVOID lpvData) override;
  HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT lpdf) override;
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD dwFlags) override;
  HRESULT STDMETHODCALLTYPE Poll() override;

 private:
  ~KeyboardDevice() override = default;

  std::optional<KeyboardLayout> layout_;
  HWND window_ = nullptr;
  bool foreground_ = false;
  bool acquired_ = false;
  std::unique_ptr<KeyboardSource> source_;
};

}  // namespace platform::input
