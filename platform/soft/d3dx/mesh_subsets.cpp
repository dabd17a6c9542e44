// SPDX-License-Identifier: MIT
// Subsets: the faces that carry one attribute number, drawn run by run (a run is a stretch of
// consecutive faces with the same number), and reported as an attribute table of those runs.
#include "soft/d3dx/mesh.h"

#include <algorithm>

namespace soft::d3dx {
namespace {

struct FaceRun {
  DWORD attribute;
  DWORD firstFace;
  DWORD faceCount;
};

// Calls visit(run) for each run in face order; allocates nothing, since meshes draw every frame.
template <class Visit>
void ForEachRun(const std::vector<DWORD>& attributes, Visit visit) {
  DWORD face = 0;
  const DWORD count = static_cast<DWORD>(attributes.size());
  while (face < count) {
    DWORD end = face + 1;
    while (end < count && attributes[end] == attributes[face]) ++end;
    visit(FaceRun{attributes[face], face, end - face});
    face = end;
  }
}

constexpr DWORD kIndicesPerFace = 3;

}  // namespace

HRESULT STDMETHODCALLTYPE Mesh::DrawSubset(DWORD AttribId) {
  device_->SetFVF(fvf_);
  device_->SetStreamSource(0, vertices_.get(), 0, stride_);
  device_->SetIndices(indices_.get());
  HRESULT result = D3D_OK;
  ForEachRun(attributes_, [&](const FaceRun& run) {
    if (run.attribute != AttribId) return;
    HRESULT drawn = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, numVertices_,
                                                  run.firstFace * kIndicesPerFace, run.faceCount);
    if (FAILED(drawn)) result = drawn;
  });
  return result;
}

HRESULT STDMETHODCALLTYPE Mesh::GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable,
                                                  DWORD* pAttribTableSize) {
  std::vector<FaceRun> runs;
  ForEachRun(attributes_, [&](const FaceRun& run) { runs.push_back(run); });
  if (pAttribTableSize) *pAttribTableSize = static_cast<DWORD>(runs.size());
  if (pAttribTable == nullptr) return D3D_OK;
  std::vector<DWORD> indices = ReadIndices();
  for (size_t i = 0; i < runs.size(); ++i) {
    auto first = indices.begin() + runs[i].firstFace * kIndicesPerFace;
    auto [low, high] = std::minmax_element(first, first + runs[i].faceCount * kIndicesPerFace);
    pAttribTable[i] = {runs[i].attribute, runs[i].firstFace, runs[i].faceCount, *low,
                       *high - *low + 1};
  }
  return D3D_OK;
}

}  // namespace soft::d3dx
