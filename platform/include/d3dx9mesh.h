// SPDX-License-Identifier: MIT
// D3DX 9 meshes, the subset the program uses: the mesh interface, the box generator and normal
// computation. Declared for the Linux build from the published D3DX 9 reference; on Windows the
// real SDK header is used instead.
#pragma once

#include <d3d9.h>

#include "d3dx9math.h"
#include "d3dx9core.h"

// Mesh options: index width, and the pool and usage of the vertex (VB) and index (IB) buffers.
#define D3DXMESH_32BIT 0x001
#define D3DXMESH_DONOTCLIP 0x002
#define D3DXMESH_POINTS 0x004
#define D3DXMESH_RTPATCHES 0x008
#define D3DXMESH_NPATCHES 0x4000
#define D3DXMESH_VB_SYSTEMMEM 0x010
#define D3DXMESH_VB_MANAGED 0x020
#define D3DXMESH_VB_WRITEONLY 0x040
#define D3DXMESH_VB_DYNAMIC 0x080
#define D3DXMESH_VB_SOFTWAREPROCESSING 0x8000
#define D3DXMESH_IB_SYSTEMMEM 0x100
#define D3DXMESH_IB_MANAGED 0x200
#define D3DXMESH_IB_WRITEONLY 0x400
#define D3DXMESH_IB_DYNAMIC 0x800
#define D3DXMESH_IB_SOFTWAREPROCESSING 0x10000
#define D3DXMESH_VB_SHARE 0x1000
#define D3DXMESH_USEHWONLY 0x2000
#define D3DXMESH_SYSTEMMEM 0x110
#define D3DXMESH_MANAGED 0x220
#define D3DXMESH_WRITEONLY 0x440
#define D3DXMESH_DYNAMIC 0x880
#define D3DXMESH_SOFTWAREPROCESSING 0x18000

inline constexpr GUID IID_ID3DXBaseMesh = {
    0x7ed943dd, 0x52e8, 0x40b5, {0xa8, 0xd8, 0x76, 0x68, 0x5c, 0x40, 0x63, 0x30}};
inline constexpr GUID IID_ID3DXMesh = {
    0x4020e5c2, 0x1403, 0x4929, {0x88, 0x3f, 0xe2, 0xe8, 0x49, 0xfa, 0xc1, 0x95}};

struct ID3DXBaseMesh;
struct ID3DXMesh;
typedef ID3DXBaseMesh* LPD3DXBASEMESH;
typedef ID3DXMesh* LPD3DXMESH;

// One subset: the faces and the vertex range that carry one attribute identifier.
typedef struct _D3DXATTRIBUTERANGE {
  DWORD AttribId;
  DWORD FaceStart;
  DWORD FaceCount;
  DWORD VertexStart;
  DWORD VertexCount;
} D3DXATTRIBUTERANGE, *LPD3DXATTRIBUTERANGE;

// Triangles (three indices a face) over a vertex buffer in a flexible vertex format; each face
// carries an attribute identifier that names its subset.
struct ID3DXBaseMesh : public IUnknown {
  STDMETHOD(DrawSubset)(THIS_ DWORD AttribId) PURE;
  STDMETHOD_(DWORD, GetNumFaces)(THIS) PURE;
  STDMETHOD_(DWORD, GetNumVertices)(THIS) PURE;
  STDMETHOD_(DWORD, GetFVF)(THIS) PURE;
  STDMETHOD_(DWORD, GetNumBytesPerVertex)(THIS) PURE;
  STDMETHOD_(DWORD, GetOptions)(THIS) PURE;
  STDMETHOD(GetDevice)(THIS_ LPDIRECT3DDEVICE9* ppDevice) PURE;
  STDMETHOD(CloneMeshFVF)
  (THIS_ DWORD Options, DWORD FVF, LPDIRECT3DDEVICE9 pD3DDevice, LPD3DXMESH* ppCloneMesh) PURE;
  STDMETHOD(GetVertexBuffer)(THIS_ LPDIRECT3DVERTEXBUFFER9* ppVB) PURE;
  STDMETHOD(GetIndexBuffer)(THIS_ LPDIRECT3DINDEXBUFFER9* ppIB) PURE;
  STDMETHOD(LockVertexBuffer)(THIS_ DWORD Flags, LPVOID* ppData) PURE;
  STDMETHOD(UnlockVertexBuffer)(THIS) PURE;
  STDMETHOD(LockIndexBuffer)(THIS_ DWORD Flags, LPVOID* ppData) PURE;
  STDMETHOD(UnlockIndexBuffer)(THIS) PURE;
  STDMETHOD(GetAttributeTable)
  (THIS_ D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) PURE;
  // Three entries a face: the face across each edge, or 0xFFFFFFFF where there is none.
  STDMETHOD(GenerateAdjacency)(THIS_ FLOAT Epsilon, DWORD* pAdjacency) PURE;
};

struct ID3DXMesh : public ID3DXBaseMesh {
  STDMETHOD(LockAttributeBuffer)(THIS_ DWORD Flags, DWORD** ppData) PURE;
  STDMETHOD(UnlockAttributeBuffer)(THIS) PURE;
};

// Bytes of one vertex in the flexible vertex format FVF.
UINT WINAPI D3DXGetFVFVertexSize(DWORD FVF);

// An empty mesh of NumFaces triangles over NumVertices vertices.
HRESULT WINAPI D3DXCreateMeshFVF(DWORD NumFaces, DWORD NumVertices, DWORD Options, DWORD FVF,
                                 LPDIRECT3DDEVICE9 pD3DDevice, LPD3DXMESH* ppMesh);

// An axis-aligned box centred on the origin with positions and normals; ppAdjacency may be NULL.
HRESULT WINAPI D3DXCreateBox(LPDIRECT3DDEVICE9 pDevice, FLOAT Width, FLOAT Height, FLOAT Depth,
                             LPD3DXMESH* ppMesh, LPD3DXBUFFER* ppAdjacency);

// Every vertex's normal becomes the normalised sum of the normals of the faces that use it.
HRESULT WINAPI D3DXComputeNormals(LPD3DXBASEMESH pMesh, CONST DWORD* pAdjacency);
