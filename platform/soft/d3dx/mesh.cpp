// SPDX-License-Identifier: MIT
// Mesh creation, buffers, locks and the plain queries.
#include "soft/d3dx/mesh.h"

#include "soft/d3dx/fvf_layout.h"
#include "soft/d3dx/mesh_indices.h"

namespace soft::d3dx {
namespace {

// Builds a triangle mesh over a vertex and an index buffer and lets callers query, fetch and lock
// them. Create checks the arguments, constructs the object and then has CreateBuffers allocate, so
// that a device failure comes back as an HRESULT. The buffer members are unset until CreateBuffers
// succeeds, and Create hands out no mesh before that, which is why the later methods use them
// without a check. Attributes live in a plain vector rather than in a device buffer.
constexpr DWORD kIndicesPerFace = 3;
constexpr DWORD kLargest16BitIndex = 0xFFFF;

// Managed wins when both flags are set, and neither flag gives the default pool. The flags are
// parameters because vertex and index buffers have separate option bits.
D3DPOOL PoolFor(DWORD options, DWORD managedFlag, DWORD systemMemoryFlag) {
  if (options & managedFlag) return D3DPOOL_MANAGED;
  if (options & systemMemoryFlag) return D3DPOOL_SYSTEMMEM;
  return D3DPOOL_DEFAULT;
}

// The first three flags differ between vertex and index buffers, so the caller names them.
// DONOTCLIP and POINTS concern the mesh as a whole and reach both buffers.
DWORD UsageFor(DWORD options, DWORD writeOnlyFlag, DWORD dynamicFlag, DWORD softwareFlag) {
  DWORD usage = 0;
  if (options & writeOnlyFlag) usage |= D3DUSAGE_WRITEONLY;
  if (options & dynamicFlag) usage |= D3DUSAGE_DYNAMIC;
  if (options & softwareFlag) usage |= D3DUSAGE_SOFTWAREPROCESSING;
  if (options & D3DXMESH_DONOTCLIP) usage |= D3DUSAGE_DONOTCLIP;
  if (options & D3DXMESH_POINTS) usage |= D3DUSAGE_POINTS;
  return usage;
}

}  // namespace

HRESULT Mesh::Create(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf,
                     IDirect3DDevice9* device, Mesh** out) {
  if (out == nullptr) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (device == nullptr || numFaces == 0 || numVertices == 0) return D3DERR_INVALIDCALL;
  if ((fvf & D3DFVF_POSITION_MASK) == 0) return D3DERR_INVALIDCALL;
  // The highest vertex number is numVertices - 1, so 65536 vertices still fit 16-bit indices (last
  // number 65535) while 65537 need D3DXMESH_32BIT. The zero check above keeps the subtraction from
  // wrapping.
  if (!(options & D3DXMESH_32BIT) && numVertices - 1 > kLargest16BitIndex)
    return D3DERR_INVALIDCALL;
  Mesh* mesh = new Mesh(numFaces, numVertices, options, fvf, device);
  HRESULT result = mesh->CreateBuffers();
  if (FAILED(result)) {
    // Released rather than deleted, as the object is reference counted; *out is still null here.
    mesh->Release();
    return result;
  }
  *out = mesh;
  return D3D_OK;
}

// Every face starts in subset 0. The stride is worked out once from the format, and CreateBuffers
// relies on it for the buffer size.
Mesh::Mesh(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, IDirect3DDevice9* device)
    : device_(Share(device)),
      attributes_(numFaces, 0),
      numFaces_(numFaces),
      numVertices_(numVertices),
      options_(options),
      fvf_(fvf),
      stride_(LayoutOf(fvf).stride) {}

HRESULT Mesh::CreateBuffers() {
  IDirect3DVertexBuffer9* vb = nullptr;
  HRESULT result = device_->CreateVertexBuffer(
      numVertices_ * stride_,
      UsageFor(options_, D3DXMESH_VB_WRITEONLY, D3DXMESH_VB_DYNAMIC,
               D3DXMESH_VB_SOFTWAREPROCESSING),
      fvf_, PoolFor(options_, D3DXMESH_VB_MANAGED, D3DXMESH_VB_SYSTEMMEM), &vb, nullptr);
  if (FAILED(result)) return result;
  vertices_.reset(vb);
  DWORD indexBytes = Uses32BitIndices() ? sizeof(uint32_t) : sizeof(uint16_t);
  IDirect3DIndexBuffer9* ib = nullptr;
  // 100 faces take 100 * 3 * 2 = 600 bytes with 16-bit indices and 1200 with 32-bit ones. The
  // format passed below must agree with indexBytes.
  result = device_->CreateIndexBuffer(numFaces_ * kIndicesPerFace * indexBytes,
                                      UsageFor(options_, D3DXMESH_IB_WRITEONLY, D3DXMESH_IB_DYNAMIC,
                                               D3DXMESH_IB_SOFTWAREPROCESSING),
                                      Uses32BitIndices() ? D3DFMT_INDEX32 : D3DFMT_INDEX16,
                                      PoolFor(options_, D3DXMESH_IB_MANAGED, D3DXMESH_IB_SYSTEMMEM),
                                      &ib, nullptr);
  if (FAILED(result)) return result;
  indices_.reset(ib);
  return D3D_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::QueryInterface(REFIID riid, void** object) {
  return com::AnswerQuery(this, riid, object,
                          {{com::kIidUnknown, static_cast<IUnknown*>(this)},
                           {IID_ID3DXBaseMesh, static_cast<ID3DXBaseMesh*>(this)},
                           {IID_ID3DXMesh, static_cast<ID3DXMesh*>(this)}});
}

HRESULT STDMETHODCALLTYPE Mesh::GetDevice(LPDIRECT3DDEVICE9* ppDevice) {
  if (ppDevice == nullptr) return D3DERR_INVALIDCALL;
  // By COM rules the caller gets a reference of its own and must release it; the same holds for
  // the two buffer getters below.
  device_->AddRef();
  *ppDevice = device_.get();
  return D3D_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9* ppVB) {
  if (ppVB == nullptr) return D3DERR_INVALIDCALL;
  vertices_->AddRef();
  *ppVB = vertices_.get();
  return D3D_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::GetIndexBuffer(LPDIRECT3DINDEXBUFFER9* ppIB) {
  if (ppIB == nullptr) return D3DERR_INVALIDCALL;
  indices_->AddRef();
  *ppIB = indices_.get();
  return D3D_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::LockVertexBuffer(DWORD Flags, LPVOID* ppData) {
  if (ppData == nullptr) return D3DERR_INVALIDCALL;
  // Offset 0 and size 0 lock the whole buffer.
  return vertices_->Lock(0, 0, ppData, Flags);
}

HRESULT STDMETHODCALLTYPE Mesh::UnlockVertexBuffer() {
  return vertices_->Unlock();
}

HRESULT STDMETHODCALLTYPE Mesh::LockIndexBuffer(DWORD Flags, LPVOID* ppData) {
  if (ppData == nullptr) return D3DERR_INVALIDCALL;
  return indices_->Lock(0, 0, ppData, Flags);
}

HRESULT STDMETHODCALLTYPE Mesh::UnlockIndexBuffer() {
  return indices_->Unlock();
}

// The flags are ignored: the pointer leads straight into the attribute vector, so writes take
// effect at once and unlocking has nothing to do.
HRESULT STDMETHODCALLTYPE Mesh::LockAttributeBuffer(DWORD, DWORD** ppData) {
  if (ppData == nullptr) return D3DERR_INVALIDCALL;
  *ppData = attributes_.data();
  return D3D_OK;
}

HRESULT STDMETHODCALLTYPE Mesh::UnlockAttributeBuffer() {
  return D3D_OK;
}

std::vector<DWORD> Mesh::ReadIndices() {
  return ReadMeshIndices(this);
}

}  // namespace soft::d3dx

HRESULT WINAPI D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF,
                                 LPDIRECT3DDEVICE9 pD3DDevice, LPD3DXMESH* ppMesh) {
  if (ppMesh == nullptr) return D3DERR_INVALIDCALL;
  // Create fills a Mesh pointer, which then converts to the interface pointer. It is null after a
  // failure, and so is *ppMesh.
  soft::d3dx::Mesh* mesh = nullptr;
  HRESULT result = soft::d3dx::Mesh::Create(NumFaces, NumVertices, Options, FVF, pD3DDevice, &mesh);
  *ppMesh = mesh;
  return result;
}
