// SPDX-License-Identifier: MIT
#include "soft/direct3d9.h"

#include <SDL.h>

#include "soft/adapter.h"
#include "soft/device.h"

namespace soft {
namespace {

// The debug-information bit callers may add to the SDK version.
constexpr UINT kDebugVersionBit = 0x80000000u;

// Every question about an adapter or device type starts with the same two checks.
HRESULT CheckAdapter(UINT adapter, D3DDEVTYPE type) {
  // The adapter is judged first, so a wrong adapter gives D3DERR_INVALIDCALL even when the device
  // type is wrong as well.
  if (adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
  return type == D3DDEVTYPE_HAL ? D3D_OK : D3DERR_NOTAVAILABLE;
}

}  // namespace

Direct3D9::Direct3D9() {
  // SDL_InitSubSystem returns 0 on success. If the program already had video running, or starting
  // it fails, the flag stays false and the destructor leaves SDL alone.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) startedVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

Direct3D9::~Direct3D9() {
  if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Each identifier is paired with this object cast to the matching interface, so the pointer handed
// out has the type the caller asked for.
HRESULT Direct3D9::QueryInterface(REFIID riid, void** object) {
  return com::AnswerQuery(this, riid, object,
                          {{com::kIidUnknown, static_cast<IUnknown*>(this)},
                           {IID_IDirect3D9, static_cast<IDirect3D9*>(this)}});
}

UINT Direct3D9::GetAdapterCount() {
  return 1;
}

// The format only decides between zero and the full list: each accepted back buffer format reports
// the same number of modes.
UINT Direct3D9::GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) {
  if (Adapter != D3DADAPTER_DEFAULT || !IsBackBufferFormat(Format)) return 0;
  return static_cast<UINT>(DisplayModes().size());
}

HRESULT Direct3D9::EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode,
                                    D3DDISPLAYMODE* pMode) {
  if (Adapter != D3DADAPTER_DEFAULT || pMode == nullptr) return D3DERR_INVALIDCALL;
  // Tested before the index, so an unsupported format gives D3DERR_NOTAVAILABLE whatever Mode is.
  if (!IsBackBufferFormat(Format)) return D3DERR_NOTAVAILABLE;
  // Kept in a local so that the range check and the read use the same list. Valid indices run from
  // 0 to size - 1; the first one past the end gives D3DERR_INVALIDCALL, which is how a caller that
  // simply counts upwards finds the end.
  const auto modes = DisplayModes();
  if (Mode >= modes.size()) return D3DERR_INVALIDCALL;
  *pMode = modes[Mode];
  return D3D_OK;
}

HRESULT Direct3D9::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) {
  if (Adapter != D3DADAPTER_DEFAULT || pMode == nullptr) return D3DERR_INVALIDCALL;
  *pMode = DesktopDisplayMode();
  return D3D_OK;
}

HRESULT Direct3D9::CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT BackBufferFormat, BOOL bWindowed) {
  if (const HRESULT checked = CheckAdapter(Adapter, DevType); checked != D3D_OK) return checked;
  // The device always shares the desktop: there are no exclusive full-screen modes.
  if (!bWindowed) return D3DERR_NOTAVAILABLE;
  // There is no display mode switching, so the desktop's present format is the only adapter format
  // that can be asked about.
  if (AdapterFormat != DesktopDisplayMode().Format) return D3DERR_NOTAVAILABLE;
  return IsBackBufferFormat(BackBufferFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D9::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                     DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) {
  if (const HRESULT checked = CheckAdapter(Adapter, DeviceType); checked != D3D_OK) return checked;
  if (AdapterFormat != DesktopDisplayMode().Format) return D3DERR_NOTAVAILABLE;
  return CheckResourceFormat(Usage, RType, CheckFormat);
}

// D16 is the one depth format accepted, matching what CompleteParameters demands of an automatic
// depth buffer.
HRESULT Direct3D9::CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                          D3DFORMAT AdapterFormat, D3DFORMAT RenderTargetFormat,
                                          D3DFORMAT DepthStencilFormat) {
  if (const HRESULT checked = CheckAdapter(Adapter, DeviceType); checked != D3D_OK) return checked;
  if (AdapterFormat != DesktopDisplayMode().Format) return D3DERR_NOTAVAILABLE;
  return IsBackBufferFormat(RenderTargetFormat) && DepthStencilFormat == D3DFMT_D16
             ? D3D_OK
             : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D9::GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) {
  // A null pCaps is reported before the adapter and type are looked at.
  if (pCaps == nullptr) return D3DERR_INVALIDCALL;
  if (const HRESULT checked = CheckAdapter(Adapter, DeviceType); checked != D3D_OK) return checked;
  *pCaps = DeviceCaps();
  return D3D_OK;
}

HRESULT Direct3D9::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                IDirect3DDevice9** ppReturnedDeviceInterface) {
  if (ppReturnedDeviceInterface == nullptr) return D3DERR_INVALIDCALL;
  *ppReturnedDeviceInterface = nullptr;
  // The caller's pointer is already null at this point, so a refusal here cannot leave an old
  // value in it that looks like a device.
  if (const HRESULT checked = CheckAdapter(Adapter, DeviceType); checked != D3D_OK) return checked;
  // The presentation parameters are passed on as received, without even a null check here.
  return Device::Create(this, hFocusWindow, BehaviorFlags, pPresentationParameters,
                        ppReturnedDeviceInterface);
}

}  // namespace soft

// The entry point a program calls first. The object is new on each call, and the caller gives its
// reference back with Release.
IDirect3D9* WINAPI Direct3DCreate9(UINT SDKVersion) {
  // The debug bit is masked off before comparing: D3D_SDK_VERSION is 32, so both 32 and 0x80000020
  // are accepted and 31 gives null.
  if ((SDKVersion & ~soft::kDebugVersionBit) != D3D_SDK_VERSION) return nullptr;
  return new soft::Direct3D9();
}
