// SPDX-License-Identifier: MIT
// A mesh's index buffer read out, 16 or 32 bits an index as the mesh keeps them: what the mesh's
// own operations and D3DXComputeNormals work from.
#pragma once

#include <d3dx9mesh.h>

#include <vector>

namespace soft::d3dx {

// Three indices a face; empty when the index buffer cannot be locked.
std::vector<DWORD> ReadMeshIndices(ID3DXBaseMesh* mesh);

}  // namespace soft::d3dx
