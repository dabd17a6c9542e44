// SPDX-License-Identifier: MIT
// Entities (meshes, cameras, lights) found by handle, placed and turned; the world and view
// builders the rest of the engine reuses; camera activation.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"

namespace engine {

// What FindEntity found: its kind and the record (only the pointer of that kind is set). Valid
// until the next record of any kind is created.
struct EntityRef {
  int32_t kind = 0;  // 0: nothing found
  MeshEntity* mesh = nullptr;
  CameraEntity* camera = nullptr;
  LightEntity* light = nullptr;
  explicit operator bool() const { return kind != 0; }
};

// Looks the handle up in the mesh, then the camera, then the light list.
EntityRef FindEntity(Handle handle);
MeshEntity* FindMesh(Handle handle);

// 1 if the entity was found and moved; a camera keeps its direction of view.
int32_t SetEntityPosition(Handle entity, float x, float y, float z);
// Adds the angles (degrees; note the order) to the entity's; 1 if turned. 0 and no change while
// frameTime is not above 0. A light ignores roll.
int32_t AddEntityTurn(Handle entity, float pitch, float yaw, float roll);

// world = scale · rotation(yaw, pitch, roll), keeping the position.
void UpdateMeshWorld(MeshEntity& mesh);
// up, target and view from the camera's absolute angles; its eye stays.
void UpdateCameraView(CameraEntity& camera);
// Puts the camera's view on the device and makes it the only active camera.
void ActivateCamera(CameraEntity& camera);

}  // namespace engine
