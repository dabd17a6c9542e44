// SPDX-License-Identifier: MIT
// Creating textures, buffers and plain surfaces, and copying the render target into one.
#include <algorithm>

#include "soft/buffers.h"
#include "soft/device.h"
#include "soft/surface.h"
#include "soft/texture.h"

namespace soft {

// Resources cannot be shared between processes here: a shared handle is always refused.
HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                              D3DPOOL Pool, IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) {
  // The refusal comes before Create, so the caller's ppTexture is left exactly as it was.
  if (pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
  return Texture::Create(this, Width, Height, Levels, Usage, Format, Pool, ppTexture);
}

HRESULT Device::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                   IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle) {
  if (pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
  return VertexBuffer::Create(this, Length, Usage, FVF, Pool, ppVertexBuffer);
}

HRESULT Device::CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                  IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) {
  if (pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
  return IndexBuffer::Create(this, Length, Usage, Format, Pool, ppIndexBuffer);
}

HRESULT Device::CreateOffscreenPlainSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DSurface9** ppSurface, HANDLE* pSharedHandle) {
  if (pSharedHandle != nullptr) return D3DERR_INVALIDCALL;
  return Surface::CreatePlain(this, Width, Height, Format, Pool, ppSurface);
}

// Only the device's own back buffer is accepted as the source, and the target must be an unlocked
// system-memory surface of this device. Nothing is scaled or converted: a 640×480 back buffer
// needs a 640×480 surface of the same format.
HRESULT Device::GetRenderTargetData(IDirect3DSurface9* pRenderTarget,
                                    IDirect3DSurface9* pDestSurface) {
  // The cast gives null for a null argument and for a surface that is not this library's Surface;
  // the check below has to test for that before it reads any of the surface's properties.
  auto* destination = dynamic_cast<Surface*>(pDestSurface);
  if (pRenderTarget != backBufferSurface_.get() || destination == nullptr ||
      destination->Owner() != this || destination->IsLocked() ||
      destination->Desc().Pool != D3DPOOL_SYSTEMMEM ||
      destination->Desc().Width != static_cast<UINT>(backBuffer_.width) ||
      destination->Desc().Height != static_cast<UINT>(backBuffer_.height) ||
      destination->Desc().Format != backBufferSurface_->Desc().Format) {
    return D3DERR_INVALIDCALL;
  }
  // Comes after the checks, so a refused call never gets here, and before the first texel is read.
  BeforeBackBufferAccess(false);
  // One linear copy is enough because rows carry no padding and both sides have equal width and
  // height, so texel n is the same pixel in each.
  std::copy(backBuffer_.texels.begin(), backBuffer_.texels.end(),
            destination->Pixels().texels.begin());
  return D3D_OK;
}

}  // namespace soft
