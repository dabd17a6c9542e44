// SPDX-License-Identifier: MIT
#include "engine/meshes.h"

#include <d3dx9.h>

#include <array>

#include "engine/entities.h"
#include "engine/textures.h"

namespace engine {
namespace {

// Builds textured cubes and draws mesh entities. CreateCube makes the geometry first and then a
// record that owns a place in the mesh list. RenderEntity wraps DrawMeshEntity with saving and
// restoring device state, and DrawMeshEntity chooses between one plain pass and one pass for each
// texture layer. The count of 24 is six faces of four corners, which are not shared because each
// face needs its own normals and texture coordinates.
constexpr DWORD kCubeVertexCount = 24;
constexpr DWORD kWhiteNoAlpha = 0x00FFFFFF;
constexpr float kCubeSize = 1.0f;

struct TexCoord {
  float tu, tv;
};

// Four vertices a face, in the box's vertex order: each face shows the whole texture.
constexpr std::array<TexCoord, kCubeVertexCount> kCubeTexCoords = {{
    {1, 1}, {0, 1}, {0, 0}, {1, 0},  //
    {0, 1}, {0, 0}, {1, 0}, {1, 1},  //
    {0, 0}, {1, 0}, {1, 1}, {0, 1},  //
    {0, 1}, {0, 0}, {1, 0}, {1, 1},  //
    {1, 1}, {0, 1}, {0, 0}, {1, 0},  //
    {0, 1}, {0, 0}, {1, 0}, {1, 1},  //
}};

// The unit box, cloned into the engine's vertex format in the managed pool (it outlives a reset).
ID3DXMesh* CreateCubeMesh(IDirect3DDevice9* device) {
  ID3DXMesh* box = nullptr;
  if (FAILED(D3DXCreateBox(device, kCubeSize, kCubeSize, kCubeSize, &box, nullptr)) || !box) {
    return nullptr;
  }
  ID3DXMesh* clone = nullptr;
  // The box from D3DX has only positions and normals; the clone makes room for the colour and
  // texture coordinates that PaintCubeVertices writes.
  if (FAILED(box->CloneMeshFVF(D3DXMESH_MANAGED | D3DXMESH_32BIT, kEngineVertexFormat, device,
                               &clone))) {
    clone = nullptr;
  }
  // The box is released whether or not the cloning worked; the caller receives the reference to
  // the clone.
  box->Release();
  return clone;
}

void PaintCubeVertices(ID3DXMesh* mesh) {
  IDirect3DVertexBuffer9* buffer = nullptr;
  if (FAILED(mesh->GetVertexBuffer(&buffer)) || !buffer) return;
  void* data = nullptr;
  if (SUCCEEDED(buffer->Lock(0, 0, &data, 0)) && data) {
    // The cast relies on EngineVertex having the same layout as kEngineVertexFormat, so the two
    // must change together.
    EngineVertex* vertices = static_cast<EngineVertex*>(data);
    for (DWORD i = 0; i < kCubeVertexCount; ++i) {
      vertices[i].diffuse = kWhiteNoAlpha;
      vertices[i].tu = kCubeTexCoords[i].tu;
      vertices[i].tv = kCubeTexCoords[i].tv;
    }
    buffer->Unlock();
  }
  // GetVertexBuffer added a reference, which is given back even when the lock fails.
  buffer->Release();
}

// A power of 0 means no highlight, so the specular calculation is switched off.
DWORD SpecularFor(const D3DMATERIAL9& material) {
  return material.Power != 0.0f ? TRUE : FALSE;
}

void DrawUntextured(IDirect3DDevice9* device, const MeshEntity& mesh) {
  device->SetRenderState(D3DRS_SPECULARENABLE, SpecularFor(mesh.material));
  // Unbinds whatever texture an earlier draw may have left on stage 0.
  device->SetTexture(0, nullptr);
  device->SetMaterial(&mesh.material);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  mesh.mesh->DrawSubset(0);
}

void DrawLayers(IDirect3DDevice9* device, const MeshEntity& mesh) {
  // Each layer whose texture is found draws the whole mesh again. With three layers and the second
  // texture missing there are two passes, and then stages 0, 1 and 2 are cleared.
  for (const MeshLayer& layer : mesh.layers) {
    const Texture* texture = FindTexture(layer.texture);
    if (!texture) continue;
    device->SetRenderState(D3DRS_SPECULARENABLE, SpecularFor(texture->material));
    device->SetTexture(static_cast<DWORD>(texture->stage), texture->texture);
    device->SetMaterial(&texture->material);
    mesh.mesh->DrawSubset(0);
  }
  for (size_t stage = 0; stage < mesh.layers.size(); ++stage) {
    device->SetTexture(static_cast<DWORD>(stage), nullptr);
  }
}

}  // namespace

Handle CreateCube() {
  EngineState& state = Engine();
  if (!state.device) return 0;
  ID3DXMesh* mesh = CreateCubeMesh(state.device);
  // Leaving before the record is added means a failure uses up no handle and leaves no empty
  // entry.
  if (!mesh) return 0;
  state.meshes.push_back(MeshEntity{});
  MeshEntity& cube = state.meshes.back();
  cube.handle = NextHandle();
  cube.kind = kKindMesh;
  // UpdateMeshWorld multiplies by this scale, so a zero here would flatten the cube at its first
  // turn.
  cube.scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
  cube.depthWrite = 1;
  cube.layers.push_back(MeshLayer{});
  cube.mesh = mesh;
  PaintCubeVertices(mesh);
  // Without adjacency data, normals are averaged only over triangles that share a vertex, so each
  // face stays flat with sharp edges.
  D3DXComputeNormals(mesh, nullptr);
  D3DXMatrixTranslation(&cube.world, 0.0f, 0.0f, 0.0f);
  return cube.handle;
}

int32_t RenderEntity(Handle entity) {
  const MeshEntity* mesh = FindMesh(entity);
  IDirect3DDevice9* device = Engine().device;
  if (!mesh || !device || !mesh->mesh) return 0;
  // Depth writing and the world transform are saved here and restored after drawing; the other
  // states that drawing sets stay changed.
  DWORD depthWrite = 0;
  D3DMATRIX world{};
  device->GetRenderState(D3DRS_ZWRITEENABLE, &depthWrite);
  device->GetTransform(D3DTS_WORLD, &world);
  DrawMeshEntity(*mesh);
  device->SetTransform(D3DTS_WORLD, &world);
  // Success is D3D_OK, which is 0, so the result does not tell a drawn mesh from a handle that was
  // not found.
  return device->SetRenderState(D3DRS_ZWRITEENABLE, depthWrite);
}

// Needs an existing device and a record with a mesh, as neither is checked here; RenderEntity
// checks both first.
void DrawMeshEntity(const MeshEntity& mesh) {
  IDirect3DDevice9* device = Engine().device;
  device->SetRenderState(D3DRS_ZWRITEENABLE, mesh.depthWrite);
  device->SetRenderState(D3DRS_COLORVERTEX, TRUE);
  device->SetTransform(D3DTS_WORLD, &mesh.world);
  // The first layer alone decides: if its texture is not found, the mesh is drawn plain even when
  // later layers have textures.
  const bool textured = !mesh.layers.empty() && FindTexture(mesh.layers.front().texture);
  if (textured) {
    DrawLayers(device, mesh);
  } else {
    DrawUntextured(device, mesh);
  }
}

}  // namespace engine
