// SPDX-License-Identifier: MIT
// IDirect3DTexture9 over a TextureData: a chain of levels, each also reachable as a surface that
// shares the level's pixels.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "com/com_object.h"
#include "soft/device_state.h"

namespace soft {

class Device;
class Surface;

class Texture final : public com::RefCounted<IDirect3DTexture9> {
 public:
  static HRESULT Create(Device* device, UINT width, UINT height, UINT levels, DWORD usage,
                        D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);
  ~Texture() override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;

  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** ppDevice) override;
  DWORD STDMETHODCALLTYPE SetPriority(DWORD PriorityNew) override;
  DWORD STDMETHODCALLTYPE GetPriority() override { return priority_; }
  void STDMETHODCALLTYPE PreLoad() override {}
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_TEXTURE; }

  DWORD STDMETHODCALLTYPE SetLOD(DWORD LODNew) override;
  DWORD STDMETHODCALLTYPE GetLOD() override { return lod_; }
  DWORD STDMETHODCALLTYPE GetLevelCount() override;

  HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
  HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT Level,
                                            IDirect3DSurface9** ppSurfaceLevel) override;
  HRESULT STDMETHODCALLTYPE LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, CONST RECT* pRect,
                                     DWORD Flags) override;
  HRESULT STDMETHODCALLTYPE UnlockRect(UINT Level) override;
  HRESULT STDMETHODCALLTYPE AddDirtyRect(CONST RECT* pDirtyRect) override;

  const TextureData& Data() const { return data_; }
  Device* Owner() const { return device_; }

 private:
  explicit Texture(Device* device);

  Device* device_;
  TextureData data_;
  std::vector<std::unique_ptr<Surface>> levels_;
  DWORD priority_ = 0;
  DWORD lod_ = 0;
};

// Levels of a full chain for a width × height texture, down to 1 × 1.
UINT FullChainLength(UINT width, UINT height);
// Bytes of the first `levels` levels of a width × height chain of 32-bit texels.
uint64_t ChainBytes(UINT width, UINT height, UINT levels);

}  // namespace soft
