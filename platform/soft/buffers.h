// SPDX-License-Identifier: MIT
// Vertex and index buffers: bytes the application fills through Lock and the pipeline reads.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

#include "com/com_object.h"

namespace soft {

// Builds a buffer in layers: BufferStorage owns the bytes and the tie to the device,
// BufferResource forwards interface calls to it and keeps the description, and the two final
// classes add type, QueryInterface and creation. Writers get at the bytes through Lock, readers
// through Storage and Bytes. Objects are made by Create, because the constructors are not public.
class Device;

// What both kinds share: the bytes, their lock count (Direct3D lets locks nest) and the device.
class BufferStorage {
 public:
  BufferStorage(Device* device, UINT length, D3DPOOL pool);
  ~BufferStorage();
  // A copy would release the device a second time for one AddRef and upset its count of
  // default-pool resources.
  BufferStorage(const BufferStorage&) = delete;
  BufferStorage& operator=(const BufferStorage&) = delete;

  HRESULT Lock(UINT offset, UINT size, void** data);
  HRESULT Unlock();
  HRESULT GetDevice(IDirect3DDevice9** device) const;

  // The pointer holds for the storage's lifetime, because the vector is sized once, in the
  // constructor. The lock count is not consulted.
  const uint8_t* Bytes() const { return bytes_.data(); }
  UINT Length() const { return static_cast<UINT>(bytes_.size()); }
  // Adds no reference, unlike GetDevice, so the pointer is covered only while this storage lives.
  Device* Owner() const { return device_; }

 private:
  // A plain pointer that still owns a reference, taken in the constructor and given back in the
  // destructor.
  Device* device_;
  D3DPOOL pool_;
  std::vector<uint8_t> bytes_;
  int locks_ = 0;
};

// Checks shared by both Create functions.
HRESULT CheckBufferRequest(UINT length, DWORD usage, D3DPOOL pool);

// What both interfaces answer the same way: device, priority (kept for managed buffers only),
// locking and the description.
template <typename Interface, typename Description>
class BufferResource : public com::RefCounted<Interface> {
 public:
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** ppDevice) override {
    return storage_.GetDevice(ppDevice);
  }
  DWORD STDMETHODCALLTYPE SetPriority(DWORD PriorityNew) override {
    // The old value is returned even when the new one is ignored: outside the managed pool it
    // stays 0.
    const DWORD previous = priority_;
    if (desc_.Pool == D3DPOOL_MANAGED) priority_ = PriorityNew;
    return previous;
  }
  DWORD STDMETHODCALLTYPE GetPriority() override { return priority_; }
  void STDMETHODCALLTYPE PreLoad() override {}
  // The flags are dropped, so D3DLOCK_DISCARD and D3DLOCK_NOOVERWRITE get the same bytes as a
  // plain lock, old contents included.
  HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData,
                                 DWORD /*Flags*/) override {
    return storage_.Lock(OffsetToLock, SizeToLock, ppbData);
  }
  HRESULT STDMETHODCALLTYPE Unlock() override { return storage_.Unlock(); }
  HRESULT STDMETHODCALLTYPE GetDesc(Description* pDesc) override {
    if (pDesc == nullptr) return D3DERR_INVALIDCALL;
    *pDesc = desc_;
    return D3D_OK;
  }

  const BufferStorage& Storage() const { return storage_; }

 protected:
  // Uses the size and pool as given; Create has checked them by then.
  BufferResource(Device* device, const Description& desc)
      : storage_(device, desc.Size, desc.Pool), desc_(desc) {}

  BufferStorage storage_;
  Description desc_;
  DWORD priority_ = 0;
};

class VertexBuffer final : public BufferResource<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC> {
 public:
  static HRESULT Create(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                        IDirect3DVertexBuffer9** buffer);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }

 private:
  VertexBuffer(Device* device, const D3DVERTEXBUFFER_DESC& desc) : BufferResource(device, desc) {}
};

class IndexBuffer final : public BufferResource<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC> {
 public:
  static HRESULT Create(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DIndexBuffer9** buffer);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }

  bool Is32Bit() const { return desc_.Format == D3DFMT_INDEX32; }

 private:
  IndexBuffer(Device* device, const D3DINDEXBUFFER_DESC& desc) : BufferResource(device, desc) {}
};

}  // namespace soft
