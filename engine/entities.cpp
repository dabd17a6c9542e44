// SPDX-License-Identifier: MIT
#include "engine/entities.h"

#include <d3dx9.h>

#include <cmath>

#include "engine/angles.h"

namespace engine {
namespace {

// Finds meshes, cameras and lights by handle and places or turns them. Each request goes through a
// linear search of the lists in EngineState, and the kind found decides which fields change. A
// mesh only has its world matrix rewritten, which takes effect when it is next drawn, while a
// camera or light is also sent to the device at once. The records are reached by pointers into
// vectors, so none may be kept across the creation of another record.
template <typename Record>
Record* FindIn(std::vector<Record>& list, Handle handle) {
  // CreateCube and CreateLight return 0 on failure, so such a result is simply not found here.
  if (handle == 0) return nullptr;
  for (Record& record : list) {
    if (record.handle == handle) return &record;
  }
  return nullptr;
}

void PlaceMesh(MeshEntity& mesh, float x, float y, float z) {
  mesh.world._41 = x;
  mesh.world._42 = y;
  mesh.world._43 = z;
}

// The look-at point moves with the eye, so the direction of view stays the same.
void PlaceCamera(CameraEntity& camera, float x, float y, float z) {
  // The target has to be worked out from the old eye, before the eye is overwritten. With eye (0,
  // 0, -5) and target (0, 0, 0), a move to (10, 0, 0) gives target (10, 0, 5).
  camera.target.x = (camera.target.x - camera.eye.x) + x;
  camera.target.y = (camera.target.y - camera.eye.y) + y;
  camera.target.z = (camera.target.z - camera.eye.z) + z;
  camera.eye = D3DXVECTOR3(x, y, z);
  D3DXMatrixLookAtLH(&camera.view, &camera.eye, &camera.target, &camera.up);
  // Placing a camera also makes it the active one, whichever was active before.
  ActivateCamera(camera);
}

// The device keeps its own copy of a light, so a changed record has no effect until it is
// submitted again. Without a device only the record changes.
void SubmitLight(const LightEntity& light) {
  if (IDirect3DDevice9* device = Engine().device) {
    device->SetLight(static_cast<DWORD>(light.index), &light.light);
  }
}

void PlaceLight(LightEntity& light, float x, float y, float z) {
  light.light.Position.x = x;
  light.light.Position.y = y;
  light.light.Position.z = z;
  SubmitLight(light);
}

// Pitch drives the x component and yaw the y component of the direction.
void TurnLight(LightEntity& light, float pitch, float yaw) {
  // The direction is rebuilt from the summed angles, not turned from its present value, so the
  // first turn replaces the diagonal that CreateLight sets.
  light.lightPitch += pitch;
  light.lightYaw += yaw;
  const float p = light.lightPitch * kLightPi / kHalfTurnDegrees;
  const float y = light.lightYaw * kLightPi / kHalfTurnDegrees;
  // The length varies with the angles: an eighth of a turn in both gives (0.707, 0.707, 0.5),
  // about 1.118 long, hence the normalising.
  const D3DXVECTOR3 unnormalised(std::sin(p), std::sin(y), std::cos(y) * std::cos(p));
  D3DXVECTOR3 direction;
  D3DXVec3Normalize(&direction, &unnormalised);
  light.light.Direction = direction;
  SubmitLight(light);
}

// Takes degrees in the order yaw, pitch, roll, unlike AddEntityTurn, which takes pitch first.
D3DXMATRIX RotationOf(float yaw, float pitch, float roll) {
  D3DXMATRIX rotation;
  D3DXMatrixRotationYawPitchRoll(&rotation, yaw * kDegreesToRadians, pitch * kDegreesToRadians,
                                 roll * kDegreesToRadians);
  return rotation;
}

}  // namespace

EntityRef FindEntity(Handle handle) {
  EngineState& state = Engine();
  EntityRef found;
  // The assignments inside the conditions are intended: a miss stores null and moves on to the
  // next list, so at most one pointer is set and kind agrees with it.
  if ((found.mesh = FindIn(state.meshes, handle))) {
    found.kind = kKindMesh;
  } else if ((found.camera = FindIn(state.cameras, handle))) {
    found.kind = kKindCamera;
  } else if ((found.light = FindIn(state.lights, handle))) {
    found.kind = kKindLight;
  }
  return found;
}

MeshEntity* FindMesh(Handle handle) {
  return FindIn(Engine().meshes, handle);
}

int32_t SetEntityPosition(Handle entity, float x, float y, float z) {
  const EntityRef found = FindEntity(entity);
  if (found.mesh) PlaceMesh(*found.mesh, x, y, z);
  if (found.camera) PlaceCamera(*found.camera, x, y, z);
  if (found.light) PlaceLight(*found.light, x, y, z);
  return found ? 1 : 0;
}

int32_t AddEntityTurn(Handle entity, float pitch, float yaw, float roll) {
  // Written as a negation so that a NaN is refused too. Two equal clock readings make frameTime 0.
  if (!(Engine().frameTime > 0.0f)) return 0;
  const EntityRef found = FindEntity(entity);
  if (MeshEntity* mesh = found.mesh) {
    mesh->yaw += yaw;
    mesh->pitch += pitch;
    mesh->roll += roll;
    UpdateMeshWorld(*mesh);
  } else if (CameraEntity* camera = found.camera) {
    camera->yaw += yaw;
    camera->pitch += pitch;
    camera->roll += roll;
    UpdateCameraView(*camera);
    ActivateCamera(*camera);
  } else if (found.light) {
    TurnLight(*found.light, pitch, yaw);
  }
  return found ? 1 : 0;
}

void UpdateMeshWorld(MeshEntity& mesh) {
  // The product below overwrites the whole matrix and has no translation, so the position is saved
  // first and put back afterwards.
  const float x = mesh.world._41, y = mesh.world._42, z = mesh.world._43;
  const D3DXMATRIX rotation = RotationOf(mesh.yaw, mesh.pitch, mesh.roll);
  D3DXMATRIX scaling;
  D3DXMatrixScaling(&scaling, mesh.scale.x, mesh.scale.y, mesh.scale.z);
  // Vectors are rows in Direct3D, so the left factor acts first: the mesh is scaled along its own
  // axes, then rotated.
  D3DXMatrixMultiply(&mesh.world, &scaling, &rotation);
  PlaceMesh(mesh, x, y, z);
}

// The reference vectors are turned afresh each time: the orientation depends only on the sums.
void UpdateCameraView(CameraEntity& camera) {
  const D3DXMATRIX rotation = RotationOf(camera.yaw, camera.pitch, camera.roll);
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f), forward(0.0f, 0.0f, 1.0f);
  D3DXVECTOR3 direction;
  D3DXVec3TransformCoord(&camera.up, &up, &rotation);
  D3DXVec3TransformCoord(&direction, &forward, &rotation);
  // The target ends up one unit ahead of the eye, whatever its distance was before. With all
  // angles 0 and eye (0, 0, -5) it is (0, 0, -4).
  camera.target = D3DXVECTOR3(camera.eye.x + direction.x, camera.eye.y + direction.y,
                              camera.eye.z + direction.z);
  D3DXMatrixLookAtLH(&camera.view, &camera.eye, &camera.target, &camera.up);
}

void ActivateCamera(CameraEntity& camera) {
  if (IDirect3DDevice9* device = Engine().device) device->SetTransform(D3DTS_VIEW, &camera.view);
  // The camera passed in is normally in this list as well, so its own flag must be set after the
  // loop.
  for (CameraEntity& other : Engine().cameras) other.active = 0;
  camera.active = 1;
}

}  // namespace engine
