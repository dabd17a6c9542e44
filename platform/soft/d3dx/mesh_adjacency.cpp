// SPDX-License-Identifier: MIT
// Adjacency: for each edge of each face, the face on the other side. Two vertices count as the
// same point when they are the same vertex or their positions differ by at most epsilon on each
// axis, so the faces of a box meet across its edges although each face has vertices of its own.
#include "soft/d3dx/mesh.h"

#include <cmath>
#include <cstring>

namespace soft::d3dx {
namespace {

constexpr DWORD kNoNeighbour = 0xFFFFFFFF;
constexpr DWORD kEdgesPerFace = 3;

struct Point {
  float x, y, z;
};

bool SamePoint(const std::vector<Point>& points, DWORD a, DWORD b, float epsilon) {
  if (a == b) return true;
  const Point& p = points[a];
  const Point& q = points[b];
  return std::fabs(p.x - q.x) <= epsilon && std::fabs(p.y - q.y) <= epsilon &&
         std::fabs(p.z - q.z) <= epsilon;
}

// Whether face g has an edge from b to a: the opposite direction, as neighbours of a
// consistently wound surface run their shared edge.
bool SharesEdge(const std::vector<DWORD>& indices, const std::vector<Point>& points, DWORD g,
                DWORD a, DWORD b, float epsilon) {
  for (DWORD e = 0; e < kEdgesPerFace; ++e) {
    DWORD c = indices[g * kEdgesPerFace + e],
          d = indices[g * kEdgesPerFace + (e + 1) % kEdgesPerFace];
    if (SamePoint(points, c, b, epsilon) && SamePoint(points, d, a, epsilon)) return true;
  }
  return false;
}

}  // namespace

HRESULT STDMETHODCALLTYPE Mesh::GenerateAdjacency(FLOAT Epsilon, DWORD* pAdjacency) {
  if (pAdjacency == nullptr) return D3DERR_INVALIDCALL;
  std::vector<DWORD> indices = ReadIndices();
  std::vector<Point> points(numVertices_);
  void* data = nullptr;
  if (indices.empty() || FAILED(vertices_->Lock(0, 0, &data, D3DLOCK_READONLY)))
    return D3DERR_INVALIDCALL;
  for (DWORD v = 0; v < numVertices_; ++v)
    std::memcpy(&points[v], static_cast<const uint8_t*>(data) + v * stride_, sizeof(Point));
  vertices_->Unlock();
  for (DWORD f = 0; f < numFaces_; ++f) {
    for (DWORD e = 0; e < kEdgesPerFace; ++e) {
      DWORD a = indices[f * kEdgesPerFace + e],
            b = indices[f * kEdgesPerFace + (e + 1) % kEdgesPerFace];
      DWORD neighbour = kNoNeighbour;
      for (DWORD g = 0; g < numFaces_ && neighbour == kNoNeighbour; ++g)
        if (g != f && SharesEdge(indices, points, g, a, b, Epsilon)) neighbour = g;
      pAdjacency[f * kEdgesPerFace + e] = neighbour;
    }
  }
  return D3D_OK;
}

}  // namespace soft::d3dx
