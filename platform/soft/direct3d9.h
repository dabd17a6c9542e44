// SPDX-License-Identifier: MIT
// The Direct3D object of the software device: one adapter, SDL's display, device creation.
#pragma once

#include <d3d9.h>

#include "com/com_object.h"

namespace soft {

// Answers a program's questions about the display and creates devices for it. The queries keep no
// state of their own: they check the adapter and, where given, the device type and adapter format,
// then answer from the shared adapter functions. CreateDevice makes similar checks and leaves the
// rest to Device::Create. The one field records whether this object started SDL's video, which
// ties that subsystem's use to the object's lifetime.
class Direct3D9 final : public com::RefCounted<IDirect3D9> {
 public:
  Direct3D9();
  // Gives back SDL video only if the constructor started it, so a host program that runs SDL
  // itself keeps its windows.
  ~Direct3D9() override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  UINT STDMETHODCALLTYPE GetAdapterCount() override;
  // Returns 0, not an error code, for a wrong adapter or format, since the result is a plain
  // count. EnumAdapterModes takes indices below this number.
  UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) override;
  HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode,
                                             D3DDISPLAYMODE* pMode) override;
  HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
  HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType,
                                            D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat,
                                            BOOL bWindowed) override;
  HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType,
                                              D3DFORMAT AdapterFormat, DWORD Usage,
                                              D3DRESOURCETYPE RType,
                                              D3DFORMAT CheckFormat) override;
  HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                                   D3DFORMAT AdapterFormat,
                                                   D3DFORMAT RenderTargetFormat,
                                                   D3DFORMAT DepthStencilFormat) override;
  HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType,
                                          D3DCAPS9* pCaps) override;
  // Sets the returned pointer to null before the adapter and type checks, so it is cleared even
  // when those refuse the call.
  HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                         DWORD BehaviorFlags,
                                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                                         IDirect3DDevice9** ppReturnedDeviceInterface) override;

 private:
  bool startedVideo_ = false;  // we brought SDL's video up ourselves and take it down again
};

}  // namespace soft
