// SPDX-License-Identifier: MIT
#include "soft/d3dx/mesh_indices.h"

#include "soft/index_reading.h"

namespace soft::d3dx {

// Locks the index buffer read-only and widens each index to a DWORD, reading 16 or 32 bits as the
// mesh's options say. The result is a copy, so callers need no lock to use it.
std::vector<DWORD> ReadMeshIndices(ID3DXBaseMesh* mesh) {
  constexpr DWORD kIndicesPerFace = 3;
  std::vector<DWORD> out(size_t{mesh->GetNumFaces()} * kIndicesPerFace);
  void* data = nullptr;
  if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data))) return {};
  const IndexInput indices{data, (mesh->GetOptions() & D3DXMESH_32BIT) != 0,
                           static_cast<UINT>(out.size())};
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<DWORD>(IndexAt(indices, i));
  mesh->UnlockIndexBuffer();
  return out;
}

}  // namespace soft::d3dx
