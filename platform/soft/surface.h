// SPDX-License-Identifier: MIT
// A rectangle of 32-bit pixels behind IDirect3DSurface9: the device's back buffer, one level of a
// texture, or an offscreen plain surface of its own.
#pragma once

#include <d3d9.h>

#include <memory>

#include "com/com_object.h"
#include "soft/device_state.h"

namespace soft {

class Device;

class Surface final : public com::RefCounted<IDirect3DSurface9> {
 public:
  // A surface inside a container (the device for its back buffer, a texture for one of its
  // levels): references to it count on the container, which owns and deletes it.
  Surface(Device* device, IUnknown* container, PixelLevel* pixels, const D3DSURFACE_DESC& desc,
          bool lockable);
  ~Surface() override;

  // An offscreen plain surface: it holds a reference on its device and lives on its own.
  static HRESULT CreatePlain(Device* device, UINT width, UINT height, D3DFORMAT format,
                             D3DPOOL pool, IDirect3DSurface9** surface);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** ppDevice) override;
  DWORD STDMETHODCALLTYPE SetPriority(DWORD PriorityNew) override;
  DWORD STDMETHODCALLTYPE GetPriority() override;
  void STDMETHODCALLTYPE PreLoad() override {}
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_SURFACE; }

  HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** ppContainer) override;
  HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* pDesc) override;
  HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect,
                                     DWORD Flags) override;
  HRESULT STDMETHODCALLTYPE UnlockRect() override;

  // Whether anyone outside the container holds a reference.
  bool IsReferenced() const { return References() > 0; }
  bool IsLocked() const { return locked_; }
  const D3DSURFACE_DESC& Desc() const { return desc_; }
  PixelLevel& Pixels() { return *pixels_; }
  Device* Owner() const { return device_; }

 private:
  Surface(Device* device, std::unique_ptr<PixelLevel> pixels, const D3DSURFACE_DESC& desc);
  // A plain surface deletes itself; one inside a container is the container's to delete.
  void LastReleased() override;

  Device* device_;
  IUnknown* container_;  // none for a plain surface
  std::unique_ptr<PixelLevel> ownPixels_;
  PixelLevel* pixels_;
  D3DSURFACE_DESC desc_;
  bool lockable_;
  bool locked_ = false;
  DWORD priority_ = 0;
};

// Checks a lock rectangle against a surface of width × height; none means all of it.
bool IsValidLockRect(const RECT* rect, int width, int height);
D3DLOCKED_RECT LockedRectOf(PixelLevel& pixels, const RECT* rect);

}  // namespace soft
