// SPDX-License-Identifier: MIT
// D3DXCreateBox: an axis-aligned box centred on the origin, four vertices of its own per face
// (so each face has its own normal and, after cloning, its own texture corners), two
// triangles per face, every face in subset 0, in the managed pool so it survives a reset.
//
// Faces, in vertex order: 0–3 left (−x), 4–7 top (+y), 8–11 right (+x), 12–15 bottom (−y),
// 16–19 back (+z), 20–23 front (−z). Seen from outside, with "up" +y on the four sides, +z on
// the top and −z on the bottom (the edge that comes up when the box is tipped towards a viewer
// at −z), each face's four corners run clockwise starting at
//   left: bottom right   top: bottom left   right: top left
//   bottom: bottom left  back: bottom right front: bottom left,
// and its triangles are corners (0, 1, 2) and (0, 2, 3): clockwise from outside, the front
// faces of Direct3D's default culling. The starting corners are chosen so that the engine's
// per-vertex texture table shows the whole picture once, upright, on every face.
#include <d3dx9mesh.h>

#include "soft/d3dx/com_ptr.h"

namespace {

constexpr DWORD kFaces = 6;
constexpr DWORD kCornersPerFace = 4;
constexpr DWORD kTrianglesPerFace = 2;
constexpr DWORD kBoxFvf = D3DFVF_XYZ | D3DFVF_NORMAL;

struct BoxVertex {
  D3DVECTOR position;
  D3DVECTOR normal;
};

struct Corner {
  float right, up;  // −1 or +1 along the face's right and up directions
};

struct Face {
  D3DVECTOR normal, right, up;
  Corner corners[kCornersPerFace];
};

constexpr Corner kBottomRight{1, -1}, kBottomLeft{-1, -1}, kTopLeft{-1, 1}, kTopRight{1, 1};

constexpr Face kBoxFaces[kFaces] = {
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {kBottomRight, kBottomLeft, kTopLeft, kTopRight}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {kBottomLeft, kTopLeft, kTopRight, kBottomRight}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {kTopLeft, kTopRight, kBottomRight, kBottomLeft}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {kBottomLeft, kTopLeft, kTopRight, kBottomRight}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {kBottomRight, kBottomLeft, kTopLeft, kTopRight}},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {kBottomLeft, kTopLeft, kTopRight, kBottomRight}},
};

constexpr WORD kCornerOrder[kTrianglesPerFace * 3] = {0, 1, 2, 0, 2, 3};

D3DVECTOR CornerPosition(const Face& face, const Corner& corner, const D3DVECTOR& half) {
  auto axis = [&](float n, float r, float u) { return n + corner.right * r + corner.up * u; };
  return {axis(face.normal.x, face.right.x, face.up.x) * half.x,
          axis(face.normal.y, face.right.y, face.up.y) * half.y,
          axis(face.normal.z, face.right.z, face.up.z) * half.z};
}

void FillVertices(BoxVertex* vertices, const D3DVECTOR& half) {
  for (DWORD f = 0; f < kFaces; ++f)
    for (DWORD c = 0; c < kCornersPerFace; ++c)
      vertices[f * kCornersPerFace + c] = {
          CornerPosition(kBoxFaces[f], kBoxFaces[f].corners[c], half), kBoxFaces[f].normal};
}

void FillIndices(WORD* indices) {
  for (DWORD f = 0; f < kFaces; ++f)
    for (DWORD i = 0; i < kTrianglesPerFace * 3; ++i)
      indices[f * kTrianglesPerFace * 3 + i] =
          static_cast<WORD>(f * kCornersPerFace + kCornerOrder[i]);
}

HRESULT FillBox(ID3DXMesh* mesh, const D3DVECTOR& half) {
  void* vertices = nullptr;
  HRESULT result = mesh->LockVertexBuffer(0, &vertices);
  if (FAILED(result)) return result;
  FillVertices(static_cast<BoxVertex*>(vertices), half);
  mesh->UnlockVertexBuffer();
  void* indices = nullptr;
  result = mesh->LockIndexBuffer(0, &indices);
  if (FAILED(result)) return result;
  FillIndices(static_cast<WORD*>(indices));
  mesh->UnlockIndexBuffer();
  return D3D_OK;  // a new mesh's faces are all in subset 0 already
}

HRESULT MakeAdjacency(ID3DXMesh* mesh, LPD3DXBUFFER* adjacency) {
  LPD3DXBUFFER buffer = nullptr;
  HRESULT result = D3DXCreateBuffer(mesh->GetNumFaces() * 3 * sizeof(DWORD), &buffer);
  if (FAILED(result)) return result;
  result = mesh->GenerateAdjacency(0.0f, static_cast<DWORD*>(buffer->GetBufferPointer()));
  if (FAILED(result)) {
    buffer->Release();
    return result;
  }
  *adjacency = buffer;
  return D3D_OK;
}

}  // namespace

HRESULT WINAPI D3DXCreateBox(LPDIRECT3DDEVICE9 pDevice, FLOAT Width, FLOAT Height, FLOAT Depth,
                             LPD3DXMESH* ppMesh, LPD3DXBUFFER* ppAdjacency) {
  if (ppAdjacency) *ppAdjacency = nullptr;
  if (ppMesh == nullptr) return D3DERR_INVALIDCALL;
  *ppMesh = nullptr;
  if (pDevice == nullptr || !(Width >= 0.0f && Height >= 0.0f && Depth >= 0.0f))
    return D3DERR_INVALIDCALL;
  LPD3DXMESH created = nullptr;
  HRESULT result = D3DXCreateMeshFVF(kFaces * kTrianglesPerFace, kFaces * kCornersPerFace,
                                     D3DXMESH_MANAGED, kBoxFvf, pDevice, &created);
  if (FAILED(result)) return result;
  soft::d3dx::ComPtr<ID3DXMesh> mesh(created);
  result = FillBox(mesh.get(), {Width / 2, Height / 2, Depth / 2});
  if (SUCCEEDED(result) && ppAdjacency) result = MakeAdjacency(mesh.get(), ppAdjacency);
  if (FAILED(result)) return result;
  *ppMesh = mesh.release();
  return D3D_OK;
}
