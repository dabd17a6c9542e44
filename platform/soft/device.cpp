// SPDX-License-Identifier: MIT
#include "soft/device.h"

#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "soft/adapter.h"
#include "soft/buffers.h"
#include "soft/presenter.h"
#include "soft/surface.h"

namespace soft {
namespace {

// Creates and tears down the device, answers questions about it and hands out its back buffer.
// Create checks the flags, completes a copy of the parameters and builds the swap chain before the
// caller sees the device. Target and BeforeBackBufferAccess tell the recorder of an access before
// it happens, while RawTarget gives the same memory without telling it.
constexpr DWORD kVertexProcessingFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                         D3DCREATE_MIXED_VERTEXPROCESSING;

// The masked bits must equal one flag exactly. No flag gives 0 and software with hardware gives
// 0x20 | 0x40 = 0x60; neither matches any of the three, so both are refused.
bool HasOneVertexProcessingMode(DWORD flags) {
  const DWORD mode = flags & kVertexProcessingFlags;
  return mode == D3DCREATE_SOFTWARE_VERTEXPROCESSING ||
         mode == D3DCREATE_HARDWARE_VERTEXPROCESSING || mode == D3DCREATE_MIXED_VERTEXPROCESSING;
}

}  // namespace

Device::Device(IDirect3D9* direct3d, HWND focusWindow, DWORD behaviorFlags)
    : direct3d_(direct3d),
      focusWindow_(focusWindow),
      behaviorFlags_(behaviorFlags),
      scheduledLoss_(ScheduledLoss()) {
  // direct3d_ is a raw pointer, so this reference is balanced by hand in the destructor; it keeps
  // the IDirect3D9 alive as long as the device.
  direct3d_->AddRef();
  // Drawing everything every frame, for comparison and measurement.
  const char* fullRedraw = std::getenv("ZANTOLO_FULL_REDRAW");
  recorder_.SetTracking(fullRedraw == nullptr || std::strcmp(fullRedraw, "1") != 0);
}

Device::~Device() {
  // Everything bound holds a reference on this device, so nothing can still be bound here.
  backBufferSurface_.reset();
  // The presenters go before the Direct3D reference; left to the member destructors they would go
  // after it.
  presenter_.reset();
  overridePresenter_.reset();
  direct3d_->Release();
}

HRESULT Device::Create(IDirect3D9* direct3d, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
  if (parameters == nullptr || !HasOneVertexProcessingMode(behaviorFlags)) {
    return D3DERR_INVALIDCALL;
  }
  // A pure device needs the hardware to do the vertex processing.
  if ((behaviorFlags & D3DCREATE_PUREDEVICE) != 0 &&
      (behaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) == 0) {
    return D3DERR_INVALIDCALL;
  }
  auto* made = new Device(direct3d, focusWindow, behaviorFlags);
  // Work on a copy: when a later step fails, the caller's parameters keep their values, and
  // *device is not written either.
  D3DPRESENT_PARAMETERS completed = *parameters;
  HRESULT result = made->CompleteParameters(completed);
  if (result == D3D_OK) result = made->BuildSwapChain(completed);
  if (result != D3D_OK) {
    made->Release();
    return result;
  }
  *parameters = completed;
  made->RestoreDefaultState();
  *device = made;
  return D3D_OK;
}

HRESULT Device::QueryInterface(REFIID riid, void** object) {
  return com::AnswerQuery(this, riid, object,
                          {{com::kIidUnknown, static_cast<IUnknown*>(this)},
                           {IID_IDirect3DDevice9, static_cast<IDirect3DDevice9*>(this)}});
}

HRESULT Device::GetDirect3D(IDirect3D9** ppD3D9) {
  if (ppD3D9 == nullptr) return D3DERR_INVALIDCALL;
  direct3d_->AddRef();
  *ppD3D9 = direct3d_;
  return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* pCaps) {
  if (pCaps == nullptr) return D3DERR_INVALIDCALL;
  *pCaps = DeviceCaps();
  return D3D_OK;
}

HRESULT Device::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) {
  if (iSwapChain != 0 || pMode == nullptr) return D3DERR_INVALIDCALL;
  *pMode = DesktopDisplayMode();
  return D3D_OK;
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) {
  if (pParameters == nullptr) return D3DERR_INVALIDCALL;
  pParameters->AdapterOrdinal = D3DADAPTER_DEFAULT;
  pParameters->DeviceType = D3DDEVTYPE_HAL;
  pParameters->hFocusWindow = focusWindow_;
  pParameters->BehaviorFlags = behaviorFlags_;
  return D3D_OK;
}

UINT Device::GetAvailableTextureMem() {
  return kTextureBudgetBytes;
}

HRESULT Device::EvictManagedResources() {
  return D3D_OK;
}

RenderTarget Device::Target() {
  BeforeBackBufferAccess(true);
  return RawTarget();
}

// A write leaves pixels in the back buffer that no record describes, and a new version of it.
void Device::BeforeBackBufferAccess(bool write) {
  if (!write) {
    recorder_.BeforeBackBufferRead();
    return;
  }
  recorder_.BeforeBackBufferWrite();
  ++backBuffer_.version;
}

// Holds pointers into the buffers' own storage, so it has to be fetched anew once the swap chain
// is rebuilt. Pitches count elements, not bytes, and the depth buffer shares the colour buffer's
// width. Without a depth buffer, depth is null, which ClearTarget tests before filling.
RenderTarget Device::RawTarget() {
  RenderTarget target;
  target.color = backBuffer_.texels.data();
  target.colorPitch = backBuffer_.width;
  target.depth = depthBuffer_.empty() ? nullptr : depthBuffer_.data();
  target.depthPitch = depthBuffer_.empty() ? 0 : backBuffer_.width;
  target.width = backBuffer_.width;
  target.height = backBuffer_.height;
  return target;
}

// Switching either way empties the journal, so turning it off also discards the entries collected
// so far.
void Device::EnableJournal(bool on) {
  journalOn_ = on;
  journal_.clear();
}

void Device::AddJournal(std::string_view entry) {
  if (journalOn_) journal_.emplace_back(entry);
}

// Every sprite request asks for the device several times. Device is final, so comparing the
// exact type answers what dynamic_cast would, without walking the class hierarchy.
Device* AsDevice(IDirect3DDevice9* device) {
  // The null test must come first, since typeid on a dereferenced null pointer throws
  // std::bad_typeid.
  if (device == nullptr || typeid(*device) != typeid(Device)) return nullptr;
  return static_cast<Device*>(device);
}

}  // namespace soft
