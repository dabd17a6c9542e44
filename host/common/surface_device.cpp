// SPDX-License-Identifier: MIT
#include "host/common/surface_device.h"

namespace host::common {
namespace {

constexpr D3DCOLOR kBlack = 0xFF000000;

D3DPRESENT_PARAMETERS PresentParameters(HWND window, int width, int height, int flipMode) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = static_cast<UINT>(width);
  parameters.BackBufferHeight = static_cast<UINT>(height);
  parameters.BackBufferFormat = D3DFMT_UNKNOWN;  // the display's format, as windowed mode wants
  parameters.BackBufferCount = 1;
  // Copying leaves the single back buffer's content intact, so Present can show the same black
  // again without another Clear.
  parameters.SwapEffect = D3DSWAPEFFECT_COPY;
  parameters.hDeviceWindow = window;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = FALSE;
  // Non-zero waits for the display's refresh, 0 presents at once.
  parameters.PresentationInterval =
      flipMode != 0 ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  return parameters;
}

}  // namespace

bool SurfaceDevice::Open(HWND window, int width, int height, int flipMode) {
  Close();
  direct3d_ = Direct3DCreate9(D3D_SDK_VERSION);
  if (direct3d_ == nullptr) return false;
  D3DPRESENT_PARAMETERS parameters = PresentParameters(window, width, height, flipMode);
  const HRESULT created =
      direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                              D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &device_);
  if (FAILED(created) || device_ == nullptr) {
    // After a failed creation the pointer is not relied on, so Close releases only the interface.
    device_ = nullptr;
    Close();
    return false;
  }
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
  return true;
}

void SurfaceDevice::Close() {
  if (device_ != nullptr) device_->Release();
  if (direct3d_ != nullptr) direct3d_->Release();
  device_ = nullptr;
  direct3d_ = nullptr;
}

void SurfaceDevice::Present() {
  if (device_ != nullptr) device_->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace host::common
