// SPDX-License-Identifier: MIT
// A device that hands every call to a real one: tests derive from it to make one chosen call
// fail while the rest of the engine keeps working on the software device. Counted like any COM
// object; the last Release gives the real device back.
#pragma once

#include <d3d9.h>

namespace enginetest {

// Wraps a real device behind the same interface, so that a derived class can replace single
// methods while the others still reach the real one. The macro writes one override per interface
// method: the parameter list and the argument list each come in their own parentheses, which keeps
// their commas inside one macro argument. SetFVF, for instance, becomes an override taking (DWORD
// fvf) that returns inner_->SetFVF(fvf). Only AddRef and Release are written by hand, because the
// wrapper keeps a count of its own, and the last Release passes on to the real device through the
// destructor.
#define ZANTOLO_FORWARD(type, name, params, args) \
  type STDMETHODCALLTYPE name params override {   \
    return inner_->name args;                     \
  }

// Overrides in a derived class catch only calls made through the wrapper's pointer. A call made
// directly on the real device, or one that device makes on itself, does not pass through here.
class ForwardingDevice : public IDirect3DDevice9 {
 public:
  // Takes over the caller's reference to inner: there is no AddRef here, yet the destructor
  // releases once. A caller that goes on using inner independently needs a reference of its own.
  // The pointer must not be null, since the forwarders and the destructor call through it
  // unchecked.
  explicit ForwardingDevice(IDirect3DDevice9* inner) : inner_(inner) {}
  // Lends the real device without adding a reference, so the result must not be released on the
  // strength of this call, and it may dangle once the wrapper is gone.
  IDirect3DDevice9* Inner() const { return inner_; }

  // Counts holders of the wrapper only; the real device's own count does not change.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // With one AddRef after construction the count is 2: the first Release returns 1 and the second
  // returns 0 and destroys the object.
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because references_ no longer exists after the delete
    // below.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // The real device answers this itself, so the wrapper's count is not touched, and an interface
  // obtained this way is whatever the real device hands out, not this wrapper.
  ZANTOLO_FORWARD(HRESULT, QueryInterface, (REFIID riid, void** object), (riid, object))
  ZANTOLO_FORWARD(HRESULT, TestCooperativeLevel, (), ())
  ZANTOLO_FORWARD(UINT, GetAvailableTextureMem, (), ())
  ZANTOLO_FORWARD(HRESULT, EvictManagedResources, (), ())
  ZANTOLO_FORWARD(HRESULT, GetDirect3D, (IDirect3D9 * *d3d), (d3d))
  ZANTOLO_FORWARD(HRESULT, GetDeviceCaps, (D3DCAPS9 * caps), (caps))
  ZANTOLO_FORWARD(HRESULT, GetDisplayMode, (UINT chain, D3DDISPLAYMODE* mode), (chain, mode))
  ZANTOLO_FORWARD(HRESULT, GetCreationParameters, (D3DDEVICE_CREATION_PARAMETERS * p), (p))
  ZANTOLO_FORWARD(HRESULT, Reset, (D3DPRESENT_PARAMETERS * p), (p))
  ZANTOLO_FORWARD(HRESULT, Present,
                  (CONST RECT * source, CONST RECT* dest, HWND window, CONST RGNDATA* dirty),
                  (source, dest, window, dirty))
  ZANTOLO_FORWARD(HRESULT, GetBackBuffer,
                  (UINT chain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** out),
                  (chain, index, type, out))
  ZANTOLO_FORWARD(HRESULT, CreateTexture,
                  (UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                   IDirect3DTexture9** out, HANDLE* shared),
                  (w, h, levels, usage, format, pool, out, shared))
  ZANTOLO_FORWARD(HRESULT, CreateVertexBuffer,
                  (UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** out,
                   HANDLE* shared),
                  (length, usage, fvf, pool, out, shared))
  ZANTOLO_FORWARD(HRESULT, CreateIndexBuffer,
                  (UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                   IDirect3DIndexBuffer9** out, HANDLE* shared),
                  (length, usage, format, pool, out, shared))
  ZANTOLO_FORWARD(HRESULT, GetRenderTargetData,
                  (IDirect3DSurface9 * target, IDirect3DSurface9* dest), (target, dest))
  ZANTOLO_FORWARD(HRESULT, CreateOffscreenPlainSurface,
                  (UINT w, UINT h, D3DFORMAT format, D3DPOOL pool, IDirect3DSurface9** out,
                   HANDLE* shared),
                  (w, h, format, pool, out, shared))
  ZANTOLO_FORWARD(HRESULT, BeginScene, (), ())
  ZANTOLO_FORWARD(HRESULT, EndScene, (), ())
  ZANTOLO_FORWARD(HRESULT, Clear,
                  (DWORD count, CONST D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                   DWORD stencil),
                  (count, rects, flags, color, z, stencil))
  ZANTOLO_FORWARD(HRESULT, SetTransform, (D3DTRANSFORMSTATETYPE s, CONST D3DMATRIX* m), (s, m))
  ZANTOLO_FORWARD(HRESULT, GetTransform, (D3DTRANSFORMSTATETYPE s, D3DMATRIX* m), (s, m))
  ZANTOLO_FORWARD(HRESULT, SetViewport, (CONST D3DVIEWPORT9 * v), (v))
  ZANTOLO_FORWARD(HRESULT, GetViewport, (D3DVIEWPORT9 * v), (v))
  ZANTOLO_FORWARD(HRESULT, SetMaterial, (CONST D3DMATERIAL9 * m), (m))
  ZANTOLO_FORWARD(HRESULT, GetMaterial, (D3DMATERIAL9 * m), (m))
  ZANTOLO_FORWARD(HRESULT, SetLight, (DWORD i, CONST D3DLIGHT9* l), (i, l))
  ZANTOLO_FORWARD(HRESULT, GetLight, (DWORD i, D3DLIGHT9* l), (i, l))
  ZANTOLO_FORWARD(HRESULT, LightEnable, (DWORD i, BOOL on), (i, on))
  ZANTOLO_FORWARD(HRESULT, GetLightEnable, (DWORD i, BOOL* on), (i, on))
  ZANTOLO_FORWARD(HRESULT, SetRenderState, (D3DRENDERSTATETYPE s, DWORD v), (s, v))
  ZANTOLO_FORWARD(HRESULT, GetRenderState, (D3DRENDERSTATETYPE s, DWORD* v), (s, v))
  ZANTOLO_FORWARD(HRESULT, GetTexture, (DWORD stage, IDirect3DBaseTexture9** t), (stage, t))
  ZANTOLO_FORWARD(HRESULT, SetTexture, (DWORD stage, IDirect3DBaseTexture9* t), (stage, t))
  ZANTOLO_FORWARD(HRESULT, GetTextureStageState,
                  (DWORD stage, D3DTEXTURESTAGESTATETYPE t, DWORD* v), (stage, t, v))
  ZANTOLO_FORWARD(HRESULT, SetTextureStageState, (DWORD stage, D3DTEXTURESTAGESTATETYPE t, DWORD v),
                  (stage, t, v))
  ZANTOLO_FORWARD(HRESULT, GetSamplerState, (DWORD s, D3DSAMPLERSTATETYPE t, DWORD* v), (s, t, v))
  ZANTOLO_FORWARD(HRESULT, SetSamplerState, (DWORD s, D3DSAMPLERSTATETYPE t, DWORD v), (s, t, v))
  ZANTOLO_FORWARD(HRESULT, DrawPrimitive, (D3DPRIMITIVETYPE t, UINT start, UINT count),
                  (t, start, count))
  ZANTOLO_FORWARD(HRESULT, DrawIndexedPrimitive,
                  (D3DPRIMITIVETYPE t, INT base, UINT minIndex, UINT vertices, UINT start,
                   UINT count),
                  (t, base, minIndex, vertices, start, count))
  ZANTOLO_FORWARD(HRESULT, DrawPrimitiveUP,
                  (D3DPRIMITIVETYPE t, UINT count, CONST void* data, UINT stride),
                  (t, count, data, stride))
  ZANTOLO_FORWARD(HRESULT, DrawIndexedPrimitiveUP,
                  (D3DPRIMITIVETYPE t, UINT minIndex, UINT vertices, UINT count,
                   CONST void* indices, D3DFORMAT format, CONST void* data, UINT stride),
                  (t, minIndex, vertices, count, indices, format, data, stride))
  ZANTOLO_FORWARD(HRESULT, SetFVF, (DWORD fvf), (fvf))
  ZANTOLO_FORWARD(HRESULT, GetFVF, (DWORD * fvf), (fvf))
  ZANTOLO_FORWARD(HRESULT, SetStreamSource,
                  (UINT stream, IDirect3DVertexBuffer9* data, UINT offset, UINT stride),
                  (stream, data, offset, stride))
  ZANTOLO_FORWARD(HRESULT, GetStreamSource,
                  (UINT stream, IDirect3DVertexBuffer9** data, UINT* offset, UINT* stride),
                  (stream, data, offset, stride))
  ZANTOLO_FORWARD(HRESULT, SetIndices, (IDirect3DIndexBuffer9 * data), (data))
  ZANTOLO_FORWARD(HRESULT, GetIndices, (IDirect3DIndexBuffer9 * *data), (data))

 protected:
  // Protected, so outside code can neither delete the wrapper nor place it on the stack; it has to
  // be made with new and ended through Release. Being virtual, it also lets the delete in Release
  // run a derived class's destructor first. The single release here matches the reference taken
  // over at construction.
  ~ForwardingDevice() override { inner_->Release(); }
  // Open to derived classes so that an override can still pass a call on to the real device when
  // it chooses not to fail it.
  IDirect3DDevice9* inner_;

 private:
  // Starts at 1 for whoever created the wrapper, who therefore owes one Release without having
  // called AddRef.
  ULONG references_ = 1;
};

#undef ZANTOLO_FORWARD

}  // namespace enginetest
