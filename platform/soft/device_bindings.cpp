// SPDX-License-Identifier: MIT
// What the device draws from: textures per sampler, vertex stream 0 and the index buffer. Each
// binding holds a reference, as Direct3D's do.
#include "soft/buffers.h"
#include "soft/device.h"
#include "soft/texture.h"

namespace soft {
namespace {

// Binds and returns the textures, vertex buffer and index buffer that draw calls use. Each setter
// checks the object before Rebind swaps it into its slot, so a refused call leaves the old binding
// in place; null unbinds. Each getter adds a reference to a bound object, which the caller has to
// release.
template <class T>
void Rebind(T*& slot, T* object) {
  // AddRef comes before Release: if object already sits in slot and the slot holds its last
  // reference, releasing first would destroy it.
  if (object != nullptr) object->AddRef();
  if (slot != nullptr) slot->Release();
  slot = object;
}

}  // namespace

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) {
  if (Stage >= static_cast<DWORD>(kSamplerCount)) return D3DERR_INVALIDCALL;
  const Texture* texture = nullptr;
  if (pTexture != nullptr) {
    texture = dynamic_cast<const Texture*>(pTexture);
    // Textures of another device, or in memory the device cannot sample from, cannot be bound.
    if (texture == nullptr || texture->Owner() != this ||
        texture->Data().pool == D3DPOOL_SYSTEMMEM || texture->Data().pool == D3DPOOL_SCRATCH) {
      return D3DERR_INVALIDCALL;
    }
  }
  Rebind(textures_[Stage], pTexture);
  // state_ borrows the texture's data without a reference of its own; the one held in textures_
  // keeps it alive, so both entries must change together.
  state_.textures[Stage] = texture != nullptr ? &texture->Data() : nullptr;
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) {
  if (ppTexture == nullptr || Stage >= static_cast<DWORD>(kSamplerCount)) {
    return D3DERR_INVALIDCALL;
  }
  *ppTexture = textures_[Stage];
  if (*ppTexture != nullptr) (*ppTexture)->AddRef();
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData,
                                UINT OffsetInBytes, UINT Stride) {
  if (StreamNumber != 0) return D3DERR_INVALIDCALL;
  // A null pointer casts to null too, so the test below looks at pStreamData to tell unbinding
  // from a foreign implementation.
  auto* buffer = dynamic_cast<VertexBuffer*>(pStreamData);
  if (pStreamData != nullptr && (buffer == nullptr || buffer->Storage().Owner() != this)) {
    return D3DERR_INVALIDCALL;
  }
  Rebind(stream_, buffer);
  // Offset and stride are stored as given; DrawPrimitive and DrawIndexedPrimitive reject a stride
  // of 0 and count no vertices when the offset lies past the end.
  streamOffset_ = OffsetInBytes;
  streamStride_ = Stride;
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData,
                                UINT* pOffsetInBytes, UINT* pStride) {
  if (StreamNumber != 0 || ppStreamData == nullptr || pOffsetInBytes == nullptr ||
      pStride == nullptr) {
    return D3DERR_INVALIDCALL;
  }
  *ppStreamData = stream_;
  if (stream_ != nullptr) stream_->AddRef();
  *pOffsetInBytes = streamOffset_;
  *pStride = streamStride_;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* pIndexData) {
  auto* buffer = dynamic_cast<IndexBuffer*>(pIndexData);
  if (pIndexData != nullptr && (buffer == nullptr || buffer->Storage().Owner() != this)) {
    return D3DERR_INVALIDCALL;
  }
  Rebind(indices_, buffer);
  return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** ppIndexData) {
  if (ppIndexData == nullptr) return D3DERR_INVALIDCALL;
  *ppIndexData = indices_;
  if (indices_ != nullptr) indices_->AddRef();
  return D3D_OK;
}

}  // namespace soft
