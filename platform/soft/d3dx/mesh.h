// SPDX-License-Identifier: MIT
// The platform's ID3DXMesh: triangles in a device index buffer over a device vertex buffer,
// both in the pools the creation options name, and one attribute (subset number) per face kept
// in memory as D3DX keeps it.
#pragma once

#include <d3dx9mesh.h>

#include <vector>

#include "com/com_object.h"
#include "soft/d3dx/com_ptr.h"

namespace soft::d3dx {

class Mesh final : public com::RefCounted<ID3DXMesh> {
 public:
  // Fails with D3DERR_INVALIDCALL for no device, no faces or vertices, a format without a
  // position, or 16-bit indices that cannot reach every vertex; otherwise with what the device
  // answers when it cannot make the buffers.
  static HRESULT Create(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf,
                        IDirect3DDevice9* device, Mesh** out);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;

  HRESULT STDMETHODCALLTYPE DrawSubset(DWORD AttribId) override;
  DWORD STDMETHODCALLTYPE GetNumFaces() override { return numFaces_; }
  DWORD STDMETHODCALLTYPE GetNumVertices() override { return numVertices_; }
  DWORD STDMETHODCALLTYPE GetFVF() override { return fvf_; }
  DWORD STDMETHODCALLTYPE GetNumBytesPerVertex() override { return stride_; }
  DWORD STDMETHODCALLTYPE GetOptions() override { return options_; }
  HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9* ppDevice) override;
  HRESULT STDMETHODCALLTYPE CloneMeshFVF(DWORD Options, DWORD FVF, LPDIRECT3DDEVICE9 pD3DDevice,
                                         LPD3DXMESH* ppCloneMesh) override;
  HRESULT STDMETHODCALLTYPE GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9* ppVB) override;
  HRESULT STDMETHODCALLTYPE GetIndexBuffer(LPDIRECT3DINDEXBUFFER9* ppIB) override;
  HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD Flags, LPVOID* ppData) override;
  HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() override;
  HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD Flags, LPVOID* ppData) override;
  HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() override;
  HRESULT STDMETHODCALLTYPE GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable,
                                              DWORD* pAttribTableSize) override;
  HRESULT STDMETHODCALLTYPE GenerateAdjacency(FLOAT Epsilon, DWORD* pAdjacency) override;
  HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD Flags, DWORD** ppData) override;
  HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() override;

  bool Uses32BitIndices() const { return (options_ & D3DXMESH_32BIT) != 0; }
  // The three vertex numbers of every face, read from the index buffer.
  std::vector<DWORD> ReadIndices();

 private:
  Mesh(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, IDirect3DDevice9* device);
  HRESULT CreateBuffers();
  HRESULT CopyInto(Mesh& clone);

  ComPtr<IDirect3DDevice9> device_;
  ComPtr<IDirect3DVertexBuffer9> vertices_;
  ComPtr<IDirect3DIndexBuffer9> indices_;
  std::vector<DWORD> attributes_;
  DWORD numFaces_;
  DWORD numVertices_;
  DWORD options_;
  DWORD fvf_;
  DWORD stride_;
};

}  // namespace soft::d3dx
