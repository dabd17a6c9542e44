// SPDX-License-Identifier: MIT
// D3DXComputeNormals: each vertex's normal is the normalised sum of the unit normals of the
// faces that use it, a face's normal being (v1 − v0) × (v2 − v0) — outward for faces wound
// clockwise as seen from outside, Direct3D's front faces. Vertices are told apart by number
// alone: faces that meet at separate vertices (a box's corners) keep their own normals, so the
// adjacency argument changes nothing and may be NULL.
#include <d3dx9mesh.h>

#include <cstring>
#include <vector>

#include "soft/d3dx/fvf_layout.h"
#include "soft/d3dx/mesh_indices.h"

namespace {

constexpr DWORD kIndicesPerFace = 3;

D3DXVECTOR3 ReadVector(const uint8_t* at) {
  D3DXVECTOR3 v;
  std::memcpy(&v.x, at, sizeof(D3DVECTOR));
  return v;
}

D3DXVECTOR3 FaceNormal(const D3DXVECTOR3& v0, const D3DXVECTOR3& v1, const D3DXVECTOR3& v2) {
  D3DXVECTOR3 e1 = v1 - v0, e2 = v2 - v0, n;
  D3DXVec3Cross(&n, &e1, &e2);
  return *D3DXVec3Normalize(&n, &n);
}

}  // namespace

HRESULT WINAPI D3DXComputeNormals(LPD3DXBASEMESH pMesh, CONST DWORD*) {
  if (pMesh == nullptr) return D3DERR_INVALIDCALL;
  soft::d3dx::FvfLayout layout = soft::d3dx::LayoutOf(pMesh->GetFVF());
  if (layout.normal == soft::d3dx::kAbsent || layout.positionBytes == 0) return D3DERR_INVALIDCALL;
  std::vector<DWORD> indices = soft::d3dx::ReadMeshIndices(pMesh);
  DWORD vertexCount = pMesh->GetNumVertices();
  void* data = nullptr;
  if (indices.empty() || FAILED(pMesh->LockVertexBuffer(0, &data))) return D3DERR_INVALIDCALL;
  uint8_t* bytes = static_cast<uint8_t*>(data);
  std::vector<D3DXVECTOR3> sums(vertexCount, D3DXVECTOR3(0, 0, 0));
  for (size_t f = 0; f + 2 < indices.size(); f += kIndicesPerFace) {
    const DWORD* corner = &indices[f];
    if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount) continue;
    D3DXVECTOR3 n = FaceNormal(ReadVector(bytes + corner[0] * layout.stride),
                               ReadVector(bytes + corner[1] * layout.stride),
                               ReadVector(bytes + corner[2] * layout.stride));
    for (int i = 0; i < 3; ++i) sums[corner[i]] += n;
  }
  for (DWORD v = 0; v < vertexCount; ++v) {
    D3DXVec3Normalize(&sums[v], &sums[v]);
    std::memcpy(bytes + v * layout.stride + layout.normal, &sums[v].x, sizeof(D3DVECTOR));
  }
  pMesh->UnlockVertexBuffer();
  return D3D_OK;
}
