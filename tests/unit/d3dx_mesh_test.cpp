// SPDX-License-Identifier: MIT
// The D3DX mesh subset on the real software device: the box's geometry, winding and corner
// order, cloning into the engine's vertex format, normals, adjacency, buffers and pools, and
// drawing subsets read back from the back buffer.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "support/d3dx_device.h"

namespace {

using d3dxtest::DeviceTest;
using d3dxtest::Rgb;

// Position and normal take 12 + 12 = 24 bytes, the layout of BoxVertex; the raw copies in
// ReadVertices depend on the two staying in step.
constexpr DWORD kBoxFvf = D3DFVF_XYZ | D3DFVF_NORMAL;
// This is the box format with a 4-byte colour and one pair of texture floats after it: 12 + 12 + 4
// + 8 = 36 bytes, the layout of EngineVertex.
constexpr DWORD kEngineFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kEngineOptions = D3DXMESH_32BIT | D3DXMESH_MANAGED;
// Adjacency data holds this value for an edge that has no face on its other side.
constexpr DWORD kNoNeighbour = 0xFFFFFFFF;

// Members follow the order in which a flexible vertex format stores its components, position
// before normal, because locked buffer memory is read directly as this type.
struct BoxVertex {
  D3DXVECTOR3 position, normal;
};
struct EngineVertex {
  D3DXVECTOR3 position, normal;
  D3DCOLOR diffuse;
  float tu, tv;
};
// Locked vertex memory is cast to EngineVertex and indexed, so padding or an added member would
// shift each vertex after the first. This stops the build instead.
static_assert(sizeof(EngineVertex) == 36);

// The engine's cube texture table, one row per box vertex.
constexpr float kCubeTexture[24][2] = {
    {1, 1}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1},
    {0, 1}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {1, 1}};

// Copies the whole vertex buffer out under a read-only lock. Vertex must have exactly the mesh's
// stride, since the byte count is the vertex count times sizeof(Vertex) and nothing here compares
// it with the mesh. A failed lock gives an empty vector, so check the size before indexing where a
// lock may fail.
template <class Vertex>
std::vector<Vertex> ReadVertices(ID3DXMesh* mesh) {
  std::vector<Vertex> out(mesh->GetNumVertices());
  void* data = nullptr;
  if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) return {};
  std::memcpy(out.data(), data, out.size() * sizeof(Vertex));
  mesh->UnlockVertexBuffer();
  return out;
}

// Returns three indices per face, widened to 32 bits whatever the mesh stores, so that a 16-bit
// mesh and its 32-bit clone can be compared directly. A failed lock gives an empty vector.
std::vector<DWORD> ReadIndices(ID3DXMesh* mesh) {
  std::vector<DWORD> out(mesh->GetNumFaces() * 3);
  void* data = nullptr;
  if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &data))) return {};
  // The lock hands back an untyped pointer, so the element width has to come from the mesh's
  // options; reading 16-bit data as 32-bit would fuse pairs of indices and run past the end of the
  // buffer.
  bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = wide ? static_cast<uint32_t*>(data)[i] : static_cast<uint16_t*>(data)[i];
  mesh->UnlockIndexBuffer();
  return out;
}

// The order of the operands sets the sign: x × y gives +z and y × x gives −z. The winding and
// texture tests rely on this.
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float tolerance = 1e-6f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Adds mesh builders and a renderer to the device fixture. The builders hand the caller a
// reference to release, and Render unbinds what it drew, so that a test which releases its meshes
// leaves nothing holding the device.
class D3dxMeshTest : public DeviceTest {
 protected:
  // The expectation records a failure but does not end the test, so callers assert that the result
  // is not null before they use it.
  ID3DXMesh* MakeBox(float width = 1, float height = 1, float depth = 1) {
    ID3DXMesh* box = nullptr;
    EXPECT_EQ(D3DXCreateBox(device_, width, height, depth, &box, nullptr), D3D_OK);
    return box;
  }

  // Makes the unit box in the engine's format by cloning. The source box is released here and only
  // the clone goes to the caller, so the clone must own its buffers.
  ID3DXMesh* MakeEngineCube() {
    ID3DXMesh* box = MakeBox();
    if (box == nullptr) return nullptr;
    ID3DXMesh* clone = nullptr;
    EXPECT_EQ(box->CloneMeshFVF(kEngineOptions, kEngineFvf, device_, &clone), D3D_OK);
    box->Release();
    return clone;
  }

  // Draws the mesh's subset seen from `eye` towards the origin, lighting off, on black.
  d3dxtest::Texels Render(ID3DXMesh* mesh, DWORD subset, const D3DXVECTOR3& eye,
                          DWORD cullMode = D3DCULL_CCW) {
    D3DXMATRIX view, projection, world;
    D3DXVECTOR3 at(0, 0, 0);
    // An eye on the y axis looks along ±y, and an up vector parallel to the view direction gives
    // the look-at matrix no sideways axis. For those eyes +z serves as up; for example (0, 3, 0)
    // takes (0, 0, 1), while (0, 0, −3) keeps (0, 1, 0).
    D3DXVECTOR3 up = std::fabs(eye.y) > 0 && eye.x == 0 && eye.z == 0 ? D3DXVECTOR3(0, 0, 1)
                                                                      : D3DXVECTOR3(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(
        &projection, 0.8f, float(d3dxtest::kTargetWidth) / d3dxtest::kTargetHeight, 0.5f, 20.0f);
    device_->SetTransform(D3DTS_WORLD, D3DXMatrixIdentity(&world));
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    // With lighting off the vertex colour reaches the target unchanged, so tests can compare
    // pixels with the colours they wrote.
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, cullMode);
    Clear(0xFF000000);
    device_->BeginScene();
    // A fatal assertion cannot be used in a function that returns a value; this one lets the scene
    // end and the buffers be unbound even when the draw fails.
    EXPECT_EQ(mesh->DrawSubset(subset), D3D_OK);
    device_->EndScene();
    // DrawSubset leaves its buffers bound, as D3DX does; the device holds references on what
    // is bound, so let go of them for the fixture's check that nothing keeps the device.
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    return BackBuffer();
  }
};

TEST_F(D3dxMeshTest, BoxHasTwentyFourVerticesTwelveFacesPositionsAndNormals) {
  ID3DXMesh* box = MakeBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetNumVertices(), 24u);
  EXPECT_EQ(box->GetNumFaces(), 12u);
  EXPECT_EQ(box->GetFVF(), kBoxFvf);
  EXPECT_EQ(box->GetNumBytesPerVertex(), 24u);
  EXPECT_EQ(box->GetOptions() & D3DXMESH_32BIT, 0u);
  // D3DXMESH_MANAGED combines the vertex-buffer and index-buffer flags, so the masked value is
  // compared with the whole constant; a test for non-zero would pass with just one of them set.
  EXPECT_EQ(box->GetOptions() & D3DXMESH_MANAGED, static_cast<DWORD>(D3DXMESH_MANAGED));
  DWORD* attributes = nullptr;
  ASSERT_EQ(box->LockAttributeBuffer(D3DLOCK_READONLY, &attributes), D3D_OK);
  // All twelve faces lie in subset 0, which is why drawing that one subset shows the whole box.
  for (DWORD f = 0; f < 12; ++f) EXPECT_EQ(attributes[f], 0u) << "face " << f;
  box->UnlockAttributeBuffer();
  box->Release();
}

// Vertices come in groups of four, so face f owns vertices 4f to 4f + 3. The sizes have three
// different extents in two of the cases, which exposes swapped axes, and their halves are exact in
// binary, so positions can be compared without a tolerance.
TEST_F(D3dxMeshTest, BoxFacesAreFourCornersOnTheOutwardSideOfTheirNormal) {
  struct Size {
    float width, height, depth;
  };
  for (Size size : {Size{1, 1, 1}, Size{2, 4, 6}, Size{0.5f, 3, 1.25f}}) {
    ID3DXMesh* box = MakeBox(size.width, size.height, size.depth);
    ASSERT_NE(box, nullptr);
    std::vector<BoxVertex> v = ReadVertices<BoxVertex>(box);
    ASSERT_EQ(v.size(), 24u);
    const D3DXVECTOR3 half(size.width / 2, size.height / 2, size.depth / 2);
    std::set<std::vector<float>> normals;
    for (DWORD face = 0; face < 6; ++face) {
      const D3DXVECTOR3 n = v[face * 4].normal;
      normals.insert({n.x, n.y, n.z});
      EXPECT_EQ(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f) << "axis normal";
      std::set<std::vector<float>> corners;
      for (DWORD c = 0; c < 4; ++c) {
        const BoxVertex& corner = v[face * 4 + c];
        EXPECT_TRUE(corner.normal == n) << "face " << face << " corner " << c;
        // The absolute values accept any of the box's eight corners, the dot product below keeps
        // the four on this face's side, and the set then rejects repeats. Together they pin the
        // face to its four distinct corners.
        EXPECT_EQ(std::fabs(corner.position.x), half.x);
        EXPECT_EQ(std::fabs(corner.position.y), half.y);
        EXPECT_EQ(std::fabs(corner.position.z), half.z);
        // On the face's own side: the component along the normal is +half.
        EXPECT_GT(Dot(corner.position, n), 0.0f) << "face " << face << " corner " << c;
        corners.insert({corner.position.x, corner.position.y, corner.position.z});
      }
      EXPECT_EQ(corners.size(), 4u) << "face " << face;
    }
    EXPECT_EQ(normals.size(), 6u);
    box->Release();
  }
}

// The width differs from the other two extents, so a face has area 1 or 2 depending on its axis,
// and the summed triangle areas can be checked against the right one.
TEST_F(D3dxMeshTest, BoxTrianglesAreClockwiseFromOutsideAndCoverTheirFace) {
  ID3DXMesh* box = MakeBox(2, 1, 1);
  ASSERT_NE(box, nullptr);
  std::vector<BoxVertex> v = ReadVertices<BoxVertex>(box);
  std::vector<DWORD> indices = ReadIndices(box);
  ASSERT_EQ(indices.size(), 36u);
  std::vector<float> faceArea(6, 0.0f);
  for (DWORD t = 0; t < 12; ++t) {
    const DWORD* tri = &indices[t * 3];
    // Four vertices per face make the index divided by four the face number: indices 20 to 23 give
    // face 5. All three corners must agree, or the triangle would span two faces.
    const DWORD face = tri[0] / 4;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(tri[i] / 4, face) << "triangle " << t;
    EXPECT_EQ(t / 2, face) << "two consecutive triangles per face";
    // Left-handed, clockwise from outside: (v1 − v0) × (v2 − v0) points outwards.
    D3DXVECTOR3 n =
        Cross(v[tri[1]].position - v[tri[0]].position, v[tri[2]].position - v[tri[0]].position);
    EXPECT_GT(Dot(n, v[tri[0]].normal), 0.0f) << "triangle " << t;
    // The cross product is as long as twice the triangle's area. On a 1×1 face each half adds 0.5,
    // which makes 1 in total.
    faceArea[face] += D3DXVec3Length(&n) / 2;
  }
  const float expectedArea[6] = {1, 2, 1, 2, 2, 2};  // ±x faces 1×1, the others 2×1
  for (DWORD face = 0; face < 6; ++face) {
    // The expected area is chosen by the normal's axis, not by the face's position in the buffer,
    // so this check does not fix the order of the faces.
    float nx = std::fabs(v[face * 4].normal.x);
    EXPECT_NEAR(faceArea[face], nx == 1 ? expectedArea[0] : expectedArea[1], 1e-6f);
  }
  box->Release();
}

// Each face shows the whole texture once and upright when the engine's table is applied in
// vertex order: seen from outside, tu grows to the right and tv downwards. "Up" is +y on the
// sides, +z on the top and −z on the bottom (the edges that face up when the box is tipped
// towards a viewer).
TEST_F(D3dxMeshTest, BoxCornerOrderShowsTheEngineTextureUpright) {
  ID3DXMesh* box = MakeBox();
  ASSERT_NE(box, nullptr);
  std::vector<BoxVertex> v = ReadVertices<BoxVertex>(box);
  for (DWORD i = 0; i < 24; ++i) {
    const D3DXVECTOR3 n = v[i].normal;
    // For the top n.y is 1 and up becomes (0, 0, 1); for the bottom n.y is −1 and it becomes (0,
    // 0, −1).
    D3DXVECTOR3 up = n.y == 0 ? D3DXVECTOR3(0, 1, 0) : D3DXVECTOR3(0, 0, n.y);
    // The viewer looks along −n. For the face with normal (0, 0, −1), (0, 1, 0) × (0, 0, 1) gives
    // (1, 0, 0), so its corners at x = +0.5 must have tu 1 and those at x = −0.5 must have tu 0.
    D3DXVECTOR3 right = Cross(up, -n);  // left-handed: right = up × forward
    const float tu = kCubeTexture[i][0], tv = kCubeTexture[i][1];
    EXPECT_EQ(Dot(v[i].position, right) > 0, tu == 1) << "vertex " << i;
    EXPECT_EQ(Dot(v[i].position, up) > 0, tv == 0) << "vertex " << i;
  }
  box->Release();
}

// The buffer holds three entries per face, the neighbour across edge e of face f being at f * 3 +
// e. Closed means that no edge lacks a neighbour; symmetric means that each neighbour lists the
// face in return.
TEST_F(D3dxMeshTest, BoxAdjacencyIsClosedAndSymmetric) {
  ID3DXMesh* box = nullptr;
  ID3DXBuffer* adjacency = nullptr;
  ASSERT_EQ(D3DXCreateBox(device_, 1, 1, 1, &box, &adjacency), D3D_OK);
  ASSERT_NE(adjacency, nullptr);
  ASSERT_EQ(adjacency->GetBufferSize(), 36 * sizeof(DWORD));
  const DWORD* next = static_cast<const DWORD*>(adjacency->GetBufferPointer());
  for (DWORD f = 0; f < 12; ++f) {
    std::set<DWORD> neighbours;
    for (int e = 0; e < 3; ++e) {
      DWORD g = next[f * 3 + e];
      ASSERT_NE(g, kNoNeighbour) << "a box has no open edge";
      // This has to be fatal, because g is used just below to index the 36 entries.
      ASSERT_LT(g, 12u);
      EXPECT_NE(g, f);
      neighbours.insert(g);
      bool backLink = false;
      for (int k = 0; k < 3; ++k) backLink |= next[g * 3 + k] == f;
      EXPECT_TRUE(backLink) << f << " → " << g;
    }
    EXPECT_EQ(neighbours.size(), 3u);
    // Flipping the lowest bit pairs triangles 0 and 1, 2 and 3, up to 10 and 11, which are the two
    // halves of one face.
    EXPECT_EQ(neighbours.count(f ^ 1), 1u) << "the other half of its own face";
  }
  adjacency->Release();
  box->Release();
}

TEST_F(D3dxMeshTest, BoxRejectsMissingArgumentsAndNegativeSizes) {
  // The pointer starts as a non-null dummy so that the check below can tell a cleared output from
  // an untouched one. It is never dereferenced.
  ID3DXMesh* box = reinterpret_cast<ID3DXMesh*>(1);
  EXPECT_EQ(D3DXCreateBox(nullptr, 1, 1, 1, &box, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(box, nullptr);
  EXPECT_EQ(D3DXCreateBox(device_, 1, 1, 1, nullptr, nullptr), D3DERR_INVALIDCALL);
  // NaN is tried beside a negative size because every ordered comparison with it is false; a plain
  // "less than zero" check would let it through.
  for (float bad : {-1.0f, NAN}) {
    box = reinterpret_cast<ID3DXMesh*>(1);
    EXPECT_EQ(D3DXCreateBox(device_, 1, bad, 1, &box, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(box, nullptr);
  }
}

TEST_F(D3dxMeshTest, CloneIntoEngineFormatKeepsVerticesAndZeroesNewComponents) {
  ID3DXMesh* box = MakeBox();
  ASSERT_NE(box, nullptr);
  ID3DXMesh* clone = nullptr;
  ASSERT_EQ(box->CloneMeshFVF(kEngineOptions, kEngineFvf, device_, &clone), D3D_OK);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetFVF(), kEngineFvf);
  EXPECT_EQ(clone->GetNumBytesPerVertex(), 36u);
  // The clone takes its options from the call, not from the source, whose indices are 16-bit.
  EXPECT_EQ(clone->GetOptions(), kEngineOptions);
  EXPECT_EQ(clone->GetNumVertices(), 24u);
  EXPECT_EQ(clone->GetNumFaces(), 12u);
  std::vector<BoxVertex> source = ReadVertices<BoxVertex>(box);
  std::vector<EngineVertex> copied = ReadVertices<EngineVertex>(clone);
  ASSERT_EQ(copied.size(), 24u);
  for (DWORD i = 0; i < 24; ++i) {
    EXPECT_TRUE(copied[i].position == source[i].position) << "vertex " << i;
    EXPECT_TRUE(copied[i].normal == source[i].normal) << "vertex " << i;
    EXPECT_EQ(copied[i].diffuse, 0u);
    EXPECT_EQ(copied[i].tu, 0.0f);
    EXPECT_EQ(copied[i].tv, 0.0f);
  }
  // The two buffers differ in index width; ReadIndices widens both, so equal vectors mean equal
  // triangles.
  EXPECT_EQ(ReadIndices(clone), ReadIndices(box));
  box->Release();
  clone->Release();
}

TEST_F(D3dxMeshTest, CloneBuffersAreManagedThirtyTwoBitDeviceBuffers) {
  ID3DXMesh* clone = MakeEngineCube();
  ASSERT_NE(clone, nullptr);
  IDirect3DVertexBuffer9* vb = nullptr;
  ASSERT_EQ(clone->GetVertexBuffer(&vb), D3D_OK);
  D3DVERTEXBUFFER_DESC vbDesc{};
  ASSERT_EQ(vb->GetDesc(&vbDesc), D3D_OK);
  EXPECT_EQ(vbDesc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(vbDesc.FVF, kEngineFvf);
  EXPECT_EQ(vbDesc.Size, 24u * 36u);
  // The engine writes its colours and texture coordinates through the buffer itself.
  void* data = nullptr;
  // A size of 0 locks the whole buffer.
  ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
  static_cast<EngineVertex*>(data)[23].diffuse = 0x00FFFFFF;
  vb->Unlock();
  vb->Release();
  // Reading the colour back through the mesh shows that GetVertexBuffer gave out the mesh's own
  // buffer and not a copy.
  EXPECT_EQ(ReadVertices<EngineVertex>(clone)[23].diffuse, 0x00FFFFFFu);
  IDirect3DIndexBuffer9* ib = nullptr;
  ASSERT_EQ(clone->GetIndexBuffer(&ib), D3D_OK);
  D3DINDEXBUFFER_DESC ibDesc{};
  ASSERT_EQ(ib->GetDesc(&ibDesc), D3D_OK);
  EXPECT_EQ(ibDesc.Format, D3DFMT_INDEX32);
  EXPECT_EQ(ibDesc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(ibDesc.Size, 36u * 4u);
  ib->Release();
  IDirect3DDevice9* owner = nullptr;
  ASSERT_EQ(clone->GetDevice(&owner), D3D_OK);
  EXPECT_EQ(owner, device_);
  // GetDevice adds a reference, as GetVertexBuffer and GetIndexBuffer do, so each pointer obtained
  // here is released separately from the mesh.
  owner->Release();
  clone->Release();
}

// Direct3D 9 refuses to reset a device while resources in the default pool exist. The managed cube
// stays alive through all three resets, so the one refusal comes from the other mesh.
TEST_F(D3dxMeshTest, ManagedMeshesSurviveResetDefaultPoolMeshesBlockIt) {
  ID3DXMesh* cube = MakeEngineCube();
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(device_->Reset(&params_), D3D_OK);
  ID3DXMesh* unmanaged = nullptr;
  // Options of 0 name no pool, which puts the buffers in the default pool.
  ASSERT_EQ(D3DXCreateMeshFVF(2, 4, 0, kBoxFvf, device_, &unmanaged), D3D_OK);
  EXPECT_EQ(device_->Reset(&params_), D3DERR_INVALIDCALL);
  unmanaged->Release();
  EXPECT_EQ(device_->Reset(&params_), D3D_OK);
  // ReadVertices returns an empty vector if the lock fails, so a size of 24 shows that the cube's
  // buffer can still be locked.
  EXPECT_EQ(ReadVertices<EngineVertex>(cube).size(), 24u);
  cube->Release();
}

TEST_F(D3dxMeshTest, ComputeNormalsGivesTheBoxItsOutwardNormalsAgain) {
  ID3DXMesh* cube = MakeEngineCube();
  ASSERT_NE(cube, nullptr);
  std::vector<EngineVertex> before = ReadVertices<EngineVertex>(cube);
  EngineVertex* data = nullptr;
  ASSERT_EQ(cube->LockVertexBuffer(0, reinterpret_cast<void**>(&data)), D3D_OK);
  // The true normals are overwritten with a meaningless one, so that a call which did nothing
  // could not pass.
  for (DWORD i = 0; i < 24; ++i) data[i].normal = D3DXVECTOR3(0.3f, -7, 2);
  cube->UnlockVertexBuffer();
  EXPECT_EQ(D3DXComputeNormals(cube, nullptr), D3D_OK);
  std::vector<EngineVertex> after = ReadVertices<EngineVertex>(cube);
  for (DWORD i = 0; i < 24; ++i) {
    // No vertex is shared between faces of the box, so averaging at a vertex mixes only the two
    // coplanar triangles of one face and the flat normals come back.
    ExpectNear(before[i].normal, after[i].normal);
    // Outward: along the axis on which the corner lies on the face's side.
    EXPECT_NEAR(Dot(after[i].normal, after[i].position), 0.5f, 1e-6f);
    EXPECT_TRUE(after[i].position == before[i].position);
  }
  cube->Release();
}

// Two triangles sharing the edge v0–v1 at a right angle; the second is five times larger, so
// a sum of unnormalised face normals would lean towards it.
TEST_F(D3dxMeshTest, ComputeNormalsAveragesUnitFaceNormalsAtSharedVertices) {
  // Both index widths are run, since the normals are gathered through the index buffer.
  for (DWORD options : {DWORD{D3DXMESH_MANAGED}, DWORD{D3DXMESH_MANAGED | D3DXMESH_32BIT}}) {
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(2, 4, options, kBoxFvf, device_, &mesh), D3D_OK);
    BoxVertex* v = nullptr;
    ASSERT_EQ(mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v)), D3D_OK);
    const D3DXVECTOR3 positions[4] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 5}};
    for (int i = 0; i < 4; ++i) v[i] = {positions[i], D3DXVECTOR3(0, 0, 0)};
    mesh->UnlockVertexBuffer();
    // The first face gives (0, 1, 0) × (1, 0, 0) = (0, 0, −1), the second (0, 0, 5) × (0, 1, 0) =
    // (−5, 0, 0), or (−1, 0, 0) as a unit vector.
    const DWORD faces[6] = {0, 1, 2, 0, 3, 1};
    void* indices = nullptr;
    ASSERT_EQ(mesh->LockIndexBuffer(0, &indices), D3D_OK);
    for (int i = 0; i < 6; ++i) {
      if (options & D3DXMESH_32BIT)
        static_cast<uint32_t*>(indices)[i] = faces[i];
      else
        static_cast<uint16_t*>(indices)[i] = static_cast<uint16_t>(faces[i]);
    }
    mesh->UnlockIndexBuffer();
    ASSERT_EQ(D3DXComputeNormals(mesh, nullptr), D3D_OK);
    std::vector<BoxVertex> out = ReadVertices<BoxVertex>(mesh);
    const float r = std::sqrt(0.5f);
    // Vertices 0 and 1 lie on both faces: (0, 0, −1) + (−1, 0, 0) normalises to (−0.707, 0,
    // −0.707). Adding the raw cross products would give (−5, 0, −1), about (−0.98, 0, −0.20).
    // Vertices 2 and 3 each keep the normal of their single face.
    ExpectNear(D3DXVECTOR3(-r, 0, -r), out[0].normal);
    ExpectNear(D3DXVECTOR3(-r, 0, -r), out[1].normal);
    ExpectNear(D3DXVECTOR3(0, 0, -1), out[2].normal);
    ExpectNear(D3DXVECTOR3(-1, 0, 0), out[3].normal);
    mesh->Release();
  }
}

TEST_F(D3dxMeshTest, ComputeNormalsNeedsANormalInTheFormat) {
  ID3DXMesh* mesh = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_MANAGED, D3DFVF_XYZ, device_, &mesh), D3D_OK);
  EXPECT_EQ(D3DXComputeNormals(mesh, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXComputeNormals(nullptr, nullptr), D3DERR_INVALIDCALL);
  mesh->Release();
}

// A 16-bit index reaches 65536 vertices at most, so 70000 are refused without the 32-bit option
// and accepted with it. No faces and no device are refused as well.
TEST_F(D3dxMeshTest, CreateMeshRejectsWhatSixteenBitIndicesCannotReach) {
  ID3DXMesh* mesh = nullptr;
  EXPECT_EQ(D3DXCreateMeshFVF(1, 70000, D3DXMESH_MANAGED, kBoxFvf, device_, &mesh),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(mesh, nullptr);
  ASSERT_EQ(D3DXCreateMeshFVF(1, 70000, D3DXMESH_MANAGED | D3DXMESH_32BIT, kBoxFvf, device_, &mesh),
            D3D_OK);
  EXPECT_EQ(mesh->GetNumVertices(), 70000u);
  mesh->Release();
  EXPECT_EQ(D3DXCreateMeshFVF(0, 3, D3DXMESH_MANAGED, kBoxFvf, device_, &mesh), D3DERR_INVALIDCALL);
  EXPECT_EQ(D3DXCreateMeshFVF(1, 3, D3DXMESH_MANAGED, kBoxFvf, nullptr, &mesh), D3DERR_INVALIDCALL);
}

// The size follows from the format bits alone, so this test needs no device and does without the
// fixture.
TEST(D3DXGetFVFVertexSize, SumsTheComponents) {
  struct Case {
    DWORD fvf;
    UINT bytes;
  };
  // XYZRHW and XYZW positions take 16 bytes. XYZB1 to XYZB5 add one to five 4-byte blend values to
  // the 12 of XYZ, so XYZB5 with a normal is 12 + 20 + 12 = 44. Colours and point size take 4
  // each. A texture set has two floats unless its size bits say otherwise, and the macro's
  // argument is the set's index: in the TEX2 case set 0 keeps 8 bytes and set 1 takes 12.
  const Case cases[] = {
      {D3DFVF_XYZ, 12},
      {kBoxFvf, 24},
      {kEngineFvf, 36},
      {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, 28},
      {D3DFVF_XYZB1, 16},
      {D3DFVF_XYZB5 | D3DFVF_NORMAL, 44},
      {D3DFVF_XYZW | D3DFVF_PSIZE | D3DFVF_SPECULAR, 24},
      {D3DFVF_XYZ | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(1), 12 + 8 + 12},
      {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE1(0), 16},
      {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE4(0), 28},
  };
  for (const Case& c : cases) EXPECT_EQ(D3DXGetFVFVertexSize(c.fvf), c.bytes) << std::hex << c.fvf;
}

TEST_F(D3dxMeshTest, CloneBetweenFormatsCopiesSharedComponentsOnly) {
  // Diffuse and texture coordinates survive a round trip through a format that has them;
  // a format without the normal drops it and a later clone back gets zero.
  ID3DXMesh* cube = MakeEngineCube();
  ASSERT_NE(cube, nullptr);
  EngineVertex* data = nullptr;
  ASSERT_EQ(cube->LockVertexBuffer(0, reinterpret_cast<void**>(&data)), D3D_OK);
  for (DWORD i = 0; i < 24; ++i) {
    // A different colour for each vertex makes a changed vertex order visible after the round
    // trip.
    data[i].diffuse = 0x11223300u + i;
    data[i].tu = kCubeTexture[i][0];
    data[i].tv = kCubeTexture[i][1];
  }
  cube->UnlockVertexBuffer();
  ID3DXMesh* slim = nullptr;
  // Leaving out the 32-bit option also narrows the indices to 16 bits, and the clone back widens
  // them again, so the final index comparison covers both conversions.
  ASSERT_EQ(cube->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                               device_, &slim),
            D3D_OK);
  // 12 + 4 + 8 = 24 bytes, the same stride as BoxVertex but with different contents, so this mesh
  // must not be read as that type.
  EXPECT_EQ(slim->GetNumBytesPerVertex(), 24u);
  EXPECT_EQ(slim->GetOptions() & D3DXMESH_32BIT, 0u);
  ID3DXMesh* back = nullptr;
  ASSERT_EQ(slim->CloneMeshFVF(kEngineOptions, kEngineFvf, device_, &back), D3D_OK);
  std::vector<EngineVertex> original = ReadVertices<EngineVertex>(cube);
  std::vector<EngineVertex> returned = ReadVertices<EngineVertex>(back);
  for (DWORD i = 0; i < 24; ++i) {
    EXPECT_TRUE(returned[i].position == original[i].position);
    EXPECT_TRUE(returned[i].normal == D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(returned[i].diffuse, original[i].diffuse);
    EXPECT_EQ(returned[i].tu, original[i].tu);
    EXPECT_EQ(returned[i].tv, original[i].tv);
  }
  EXPECT_EQ(ReadIndices(back), ReadIndices(cube));
  back->Release();
  slim->Release();
  cube->Release();
}

// Seen from each side with Direct3D's default culling (counter-clockwise triangles dropped),
// the face towards the eye is what covers the middle of the picture; with the opposite
// culling only the inside of the far face can show.
TEST_F(D3dxMeshTest, DrawnBoxShowsTheFaceTowardsTheEye) {
  ID3DXMesh* box = nullptr;
  ASSERT_EQ(D3DXCreateBox(device_, 1, 1, 1, &box, nullptr), D3D_OK);
  ID3DXMesh* coloured = nullptr;
  ASSERT_EQ(box->CloneMeshFVF(D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE,
                              device_, &coloured),
            D3D_OK);
  box->Release();
  struct ColouredVertex {
    D3DXVECTOR3 position, normal;
    D3DCOLOR diffuse;
  };
  const D3DCOLOR faceColour[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                  0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  ColouredVertex* v = nullptr;
  ASSERT_EQ(coloured->LockVertexBuffer(0, reinterpret_cast<void**>(&v)), D3D_OK);
  std::vector<D3DXVECTOR3> normals;
  for (DWORD i = 0; i < 24; ++i) v[i].diffuse = faceColour[i / 4];
  // The normals are collected while the buffer is still locked, because v is not valid after the
  // unlock.
  for (DWORD f = 0; f < 6; ++f) normals.push_back(v[f * 4].normal);
  coloured->UnlockVertexBuffer();
  const UINT cx = d3dxtest::kTargetWidth / 2, cy = d3dxtest::kTargetHeight / 2;
  for (DWORD f = 0; f < 6; ++f) {
    // Three units out along the face's normal the eye is 2.5 from the near face. There the view
    // reaches 2.5 × tan(0.4), about 1.06, above and below the centre, against 0.5 for the cube, so
    // the corner pixel stays black.
    const D3DXVECTOR3 eye = normals[f] * 3.0f;
    d3dxtest::Texels front = Render(coloured, 0, eye);
    ASSERT_EQ(front.width, d3dxtest::kTargetWidth);
    EXPECT_EQ(Rgb(front.At(cx, cy)), Rgb(faceColour[f])) << "eye on the side of face " << f;
    EXPECT_EQ(Rgb(front.At(0, 0)), 0u) << "the box does not fill the picture";
    // Seen from the eye the near faces are clockwise and are now dropped, while the far face shows
    // its back, which appears counter-clockwise and stays.
    d3dxtest::Texels inside = Render(coloured, 0, eye, D3DCULL_CW);
    ASSERT_EQ(inside.width, d3dxtest::kTargetWidth);
    DWORD opposite = 0;
    for (DWORD g = 0; g < 6; ++g)
      if (normals[g] == -normals[f]) opposite = g;
    EXPECT_EQ(Rgb(inside.At(cx, cy)), Rgb(faceColour[opposite])) << "eye on the side of face " << f;
  }
  // Render expects D3D_OK here too: drawing a subset without faces succeeds and draws nothing.
  d3dxtest::Texels other = Render(coloured, 1, D3DXVECTOR3(0, 0, -3));
  ASSERT_EQ(other.width, d3dxtest::kTargetWidth);
  EXPECT_EQ(Rgb(other.At(cx, cy)), 0u) << "subset 1 is empty";
  coloured->Release();
}

TEST_F(D3dxMeshTest, DrawSubsetDrawsOnlyTheFacesOfThatSubset) {
  // Two quads side by side in the z = 0 plane, left one in subset 0, right one in subset 3.
  ID3DXMesh* mesh = nullptr;
  ASSERT_EQ(D3DXCreateMeshFVF(4, 8, D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_DIFFUSE, device_, &mesh),
            D3D_OK);
  struct Vertex {
    D3DXVECTOR3 position;
    D3DCOLOR diffuse;
  };
  Vertex* v = nullptr;
  ASSERT_EQ(mesh->LockVertexBuffer(0, reinterpret_cast<void**>(&v)), D3D_OK);
  for (int q = 0; q < 2; ++q) {
    float x0 = q == 0 ? -1.0f : 0.0f, x1 = x0 + 1.0f;
    D3DCOLOR c = q == 0 ? 0xFF00FF00 : 0xFF0000FF;
    // Clockwise as seen from −z: top left, top right, bottom right, bottom left.
    v[q * 4 + 0] = {{x0, 1, 0}, c};
    v[q * 4 + 1] = {{x1, 1, 0}, c};
    v[q * 4 + 2] = {{x1, -1, 0}, c};
    v[q * 4 + 3] = {{x0, -1, 0}, c};
  }
  mesh->UnlockVertexBuffer();
  WORD* idx = nullptr;
  ASSERT_EQ(mesh->LockIndexBuffer(0, reinterpret_cast<void**>(&idx)), D3D_OK);
  const WORD quad[6] = {0, 1, 2, 0, 2, 3};
  for (int q = 0; q < 2; ++q)
    for (int i = 0; i < 6; ++i) idx[q * 6 + i] = static_cast<WORD>(q * 4 + quad[i]);
  mesh->UnlockIndexBuffer();
  DWORD* attributes = nullptr;
  ASSERT_EQ(mesh->LockAttributeBuffer(0, &attributes), D3D_OK);
  // Each quad is two faces, so faces 2 and 3 are the right one. Faces 0 and 1 are not written, and
  // the test relies on a new mesh starting with attribute 0.
  attributes[2] = attributes[3] = 3;
  mesh->UnlockAttributeBuffer();

  const UINT y = d3dxtest::kTargetHeight / 2;
  // The quads meet at x = 0, which projects to the middle column; sampling four pixels to either
  // side keeps clear of that seam.
  const UINT left = d3dxtest::kTargetWidth / 2 - 4, right = d3dxtest::kTargetWidth / 2 + 4;
  d3dxtest::Texels first = Render(mesh, 0, D3DXVECTOR3(0, 0, -3));
  ASSERT_EQ(first.width, d3dxtest::kTargetWidth);
  EXPECT_EQ(Rgb(first.At(left, y)), 0x00FF00u);
  EXPECT_EQ(Rgb(first.At(right, y)), 0u);
  d3dxtest::Texels third = Render(mesh, 3, D3DXVECTOR3(0, 0, -3));
  ASSERT_EQ(third.width, d3dxtest::kTargetWidth);
  EXPECT_EQ(Rgb(third.At(left, y)), 0u);
  EXPECT_EQ(Rgb(third.At(right, y)), 0x0000FFu);

  // What DrawSubset bound: the mesh's format, its vertex buffer at its stride, its indices.
  device_->BeginScene();
  // Render unbinds the buffers before it returns, so the subset is drawn again directly to inspect
  // the bindings it leaves.
  EXPECT_EQ(mesh->DrawSubset(0), D3D_OK);
  device_->EndScene();
  DWORD fvf = 0;
  device_->GetFVF(&fvf);
  EXPECT_EQ(fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_DIFFUSE));
  IDirect3DVertexBuffer9 *bound = nullptr, *own = nullptr;
  // The offset starts at 1 so that a result of 0 must have been written by the call.
  UINT offset = 1, stride = 0;
  ASSERT_EQ(device_->GetStreamSource(0, &bound, &offset, &stride), D3D_OK);
  ASSERT_EQ(mesh->GetVertexBuffer(&own), D3D_OK);
  EXPECT_EQ(bound, own);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(stride, 16u);
  IDirect3DIndexBuffer9 *boundIndices = nullptr, *ownIndices = nullptr;
  ASSERT_EQ(device_->GetIndices(&boundIndices), D3D_OK);
  ASSERT_EQ(mesh->GetIndexBuffer(&ownIndices), D3D_OK);
  EXPECT_EQ(boundIndices, ownIndices);
  // The four getters each added a reference to the buffer they returned, and all have to be given
  // back besides the ones the device holds.
  for (IUnknown* held : {static_cast<IUnknown*>(bound), static_cast<IUnknown*>(own),
                         static_cast<IUnknown*>(boundIndices), static_cast<IUnknown*>(ownIndices)})
    if (held) held->Release();
  device_->SetStreamSource(0, nullptr, 0, 0);
  device_->SetIndices(nullptr);

  DWORD entries = 0;
  // Without a table the call reports only the number of entries, which must be 2 before the
  // two-element array is passed.
  ASSERT_EQ(mesh->GetAttributeTable(nullptr, &entries), D3D_OK);
  ASSERT_EQ(entries, 2u);
  D3DXATTRIBUTERANGE table[2];
  ASSERT_EQ(mesh->GetAttributeTable(table, &entries), D3D_OK);
  // Subset 3 is the second entry, since unused subsets 1 and 2 get none. It starts at face 2 and
  // its two faces use vertices 4 to 7.
  EXPECT_EQ(table[1].AttribId, 3u);
  EXPECT_EQ(table[1].FaceStart, 2u);
  EXPECT_EQ(table[1].FaceCount, 2u);
  EXPECT_EQ(table[1].VertexStart, 4u);
  EXPECT_EQ(table[1].VertexCount, 4u);
  mesh->Release();
}

TEST_F(D3dxMeshTest, QueryInterfaceAndReferenceCounting) {
  ID3DXMesh* box = MakeBox();
  ASSERT_NE(box, nullptr);
  void* asBase = nullptr;
  ASSERT_EQ(box->QueryInterface(IID_ID3DXBaseMesh, &asBase), S_OK);
  EXPECT_EQ(static_cast<ID3DXBaseMesh*>(asBase), static_cast<ID3DXBaseMesh*>(box));
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(box->QueryInterface(IID_IDirect3DDevice9, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  // The count is 1 from creation and 2 after QueryInterface, so this makes 3. Both pointers share
  // one count, and the final release returns 0, after which neither may be used.
  EXPECT_EQ(box->AddRef(), 3u);
  EXPECT_EQ(box->Release(), 2u);
  EXPECT_EQ(static_cast<ID3DXBaseMesh*>(asBase)->Release(), 1u);
  EXPECT_EQ(box->Release(), 0u);
}

}  // namespace
