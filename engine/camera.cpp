// SPDX-License-Identifier: MIT
#include "engine/camera.h"

#include <d3dx9.h>

#include "engine/entities.h"
#include "engine/projection.h"
#include "engine/viewport.h"

namespace engine {
namespace {

// Adds a perspective camera to the engine's list, makes it the one active camera and sets its
// projection and view on the device. Earlier cameras stay in the list with their handles, merely
// inactive.
constexpr float kFieldOfViewDegrees = 45.0f;
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 1000.0f;

}  // namespace

Handle CreateCamera() {
  EngineState& state = Engine();
  if (!state.device) return 0;
  for (CameraEntity& other : state.cameras) other.active = 0;
  state.cameras.push_back(CameraEntity{});
  // This reference lasts only until the list grows again, so callers get the handle instead.
  CameraEntity& camera = state.cameras.back();
  camera.handle = NextHandle();
  camera.kind = kKindCamera;
  camera.fieldOfView = kFieldOfViewDegrees;
  camera.nearPlane = kNearPlane;
  camera.farPlane = kFarPlane;

  // The projection is fitted once, to the viewport as the device has it now.
  ReadDeviceViewport();
  camera.viewportWidth = state.screenWidth;
  camera.viewportHeight = state.screenHeight;
  BuildProjection(
      camera, static_cast<float>(camera.viewportWidth) / static_cast<float>(camera.viewportHeight));
  state.device->SetTransform(D3DTS_PROJECTION, &camera.projection);

  camera.eye = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  camera.target = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
  camera.up = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
  camera.active = 1;
  // With these vectors the view comes out as the identity matrix.
  D3DXMatrixLookAtLH(&camera.view, &camera.eye, &camera.target, &camera.up);
  state.device->SetTransform(D3DTS_VIEW, &camera.view);
  return camera.handle;
}

}  // namespace engine
