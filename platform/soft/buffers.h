// Vertex and index buffers: bytes the application fills through Lock and the pipeline reads.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

#include "soft/com_object.h"

namespace soft {

class Device;

// What both kinds share: the bytes, their lock count (Direct3D lets locks nest) and the device.
class BufferStorage {
 public:
  BufferStorage(Device* device, UINT length, D3DPOOL pool);
  ~BufferStorage();
  BufferStorage(const BufferStorage&) = delete;
  BufferStorage& operator=(const BufferStorage&) = delete;

  HRESULT Lock(UINT offset, UINT size, void** data);
  HRESULT Unlock();
  HRESULT GetDevice(IDirect3DDevice9** device) const;

  const uint8_t* Bytes() const { return bytes_.data(); }
  UINT Length() const { return static_cast<UINT>(bytes_.size()); }
  Device* Owner() const { return device_; }

 private:
  Device* device_;
  D3DPOOL pool_;
  std::vector<uint8_t> bytes_;
  int locks_ = 0;
};

// Checks shared by both Create functions.
HRESULT CheckBufferRequest(UINT length, DWORD usage, D3DPOOL pool);

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer9> {
 public:
  static HRESULT Create(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                        IDirect3DVertexBuffer9** buffer);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** ppDevice) override;
  DWORD STDMETHODCALLTYPE SetPriority(DWORD PriorityNew) override;
  DWORD STDMETHODCALLTYPE GetPriority() override { return priority_; }
  void STDMETHODCALLTYPE PreLoad() override {}
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData,
                                 DWORD Flags) override;
  HRESULT STDMETHODCALLTYPE Unlock() override;
  HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* pDesc) override;

  const BufferStorage& Storage() const { return storage_; }

 private:
  VertexBuffer(Device* device, const D3DVERTEXBUFFER_DESC& desc);

  BufferStorage storage_;
  D3DVERTEXBUFFER_DESC desc_;
  DWORD priority_ = 0;
};

class IndexBuffer final : public RefCounted<IDirect3DIndexBuffer9> {
 public:
  static HRESULT Create(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DIndexBuffer9** buffer);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** ppDevice) override;
  DWORD STDMETHODCALLTYPE SetPriority(DWORD PriorityNew) override;
  DWORD STDMETHODCALLTYPE GetPriority() override { return priority_; }
  void STDMETHODCALLTYPE PreLoad() override {}
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData,
                                 DWORD Flags) override;
  HRESULT STDMETHODCALLTYPE Unlock() override;
  HRESULT STDMETHODCALLTYPE GetDesc(D3DINDEXBUFFER_DESC* pDesc) override;

  const BufferStorage& Storage() const { return storage_; }
  bool Is32Bit() const { return desc_.Format == D3DFMT_INDEX32; }

 private:
  IndexBuffer(Device* device, const D3DINDEXBUFFER_DESC& desc);

  BufferStorage storage_;
  D3DINDEXBUFFER_DESC desc_;
  DWORD priority_ = 0;
};

}  // namespace soft
