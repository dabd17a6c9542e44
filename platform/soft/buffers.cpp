// SPDX-License-Identifier: MIT
#include "soft/buffers.h"

#include "soft/device.h"

namespace soft {

// Implements the byte storage behind vertex and index buffers and the checked creation of both.
// Create turns a bad request down before the object is allocated. The storage of a new object
// takes a reference on the device and, in the default pool, is also counted there until it is
// destroyed.
BufferStorage::BufferStorage(Device* device, UINT length, D3DPOOL pool)
    : device_(device), pool_(pool), bytes_(length, 0) {
  device_->AddRef();
  if (pool_ == D3DPOOL_DEFAULT) device_->AddDefaultPoolResource();
}

BufferStorage::~BufferStorage() {
  // The count goes down before the reference is given up, since that Release may be the device's
  // last.
  if (pool_ == D3DPOOL_DEFAULT) device_->RemoveDefaultPoolResource();
  device_->Release();
}

HRESULT BufferStorage::Lock(UINT offset, UINT size, void** data) {
  if (data == nullptr) return D3DERR_INVALIDCALL;
  *data = nullptr;
  // Added in 64 bits so the sum cannot wrap: offset 16 with size 0xFFFFFFF0 would come to 0 in 32
  // bits and pass the check below.
  const uint64_t end = static_cast<uint64_t>(offset) + size;
  if (offset > bytes_.size() || end > bytes_.size()) return D3DERR_INVALIDCALL;
  *data = bytes_.data() + offset;
  ++locks_;
  return D3D_OK;
}

HRESULT BufferStorage::Unlock() {
  // An Unlock without a matching Lock fails, which keeps the count from going below zero.
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  --locks_;
  return D3D_OK;
}

HRESULT BufferStorage::GetDevice(IDirect3DDevice9** device) const {
  if (device == nullptr) return D3DERR_INVALIDCALL;
  // This reference belongs to the caller, who must release it.
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

HRESULT CheckBufferRequest(UINT length, DWORD usage, D3DPOOL pool) {
  constexpr DWORD kUnsupportedUsages =
      D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL | D3DUSAGE_AUTOGENMIPMAP | D3DUSAGE_DMAP;
  if (length == 0 || (usage & kUnsupportedUsages) != 0) return D3DERR_INVALIDCALL;
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM) {
    return D3DERR_INVALIDCALL;
  }
  // Direct3D does not allow a dynamic resource in the managed pool.
  if ((usage & D3DUSAGE_DYNAMIC) != 0 && pool == D3DPOOL_MANAGED) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT VertexBuffer::Create(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer) {
  // Tested before the pointer is written through; from then on a refused request leaves the caller
  // with null.
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (const HRESULT checked = CheckBufferRequest(length, usage, pool); checked != D3D_OK) {
    return checked;
  }
  D3DVERTEXBUFFER_DESC desc{};
  desc.Format = D3DFMT_VERTEXDATA;
  desc.Type = D3DRTYPE_VERTEXBUFFER;
  desc.Usage = usage;
  desc.Pool = pool;
  desc.Size = length;
  desc.FVF = fvf;
  *buffer = new VertexBuffer(device, desc);
  return D3D_OK;
}

HRESULT VertexBuffer::QueryInterface(REFIID riid, void** object) {
  return com::AnswerQuery(
      this, riid, object,
      {{com::kIidUnknown, static_cast<IUnknown*>(this)},
       {IID_IDirect3DResource9, static_cast<IDirect3DResource9*>(this)},
       {IID_IDirect3DVertexBuffer9, static_cast<IDirect3DVertexBuffer9*>(this)}});
}

HRESULT IndexBuffer::Create(Device* device, UINT length, DWORD usage, D3DFORMAT format,
                            D3DPOOL pool, IDirect3DIndexBuffer9** buffer) {
  if (buffer == nullptr) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  // IndexBuffer::Is32Bit relies on this: with two formats let in, one that is not 32-bit must be
  // 16-bit.
  if (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
  if (const HRESULT checked = CheckBufferRequest(length, usage, pool); checked != D3D_OK) {
    return checked;
  }
  D3DINDEXBUFFER_DESC desc{};
  desc.Format = format;
  desc.Type = D3DRTYPE_INDEXBUFFER;
  desc.Usage = usage;
  desc.Pool = pool;
  // Size is in bytes, not indices: 36 indices of 16 bits need a length of 72.
  desc.Size = length;
  *buffer = new IndexBuffer(device, desc);
  return D3D_OK;
}

HRESULT IndexBuffer::QueryInterface(REFIID riid, void** object) {
  return com::AnswerQuery(this, riid, object,
                          {{com::kIidUnknown, static_cast<IUnknown*>(this)},
                           {IID_IDirect3DResource9, static_cast<IDirect3DResource9*>(this)},
                           {IID_IDirect3DIndexBuffer9, static_cast<IDirect3DIndexBuffer9*>(this)}});
}

}  // namespace soft
