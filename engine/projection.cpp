// SPDX-License-Identifier: MIT
#include "engine/projection.h"

#include <d3dx9.h>

#include "engine/angles.h"

namespace engine {

// Takes the angle in degrees and fills only camera.projection; the caller must still hand it to
// the device.
void BuildProjection(CameraEntity& camera, float aspect) {
  D3DXMatrixPerspectiveFovLH(&camera.projection, camera.fieldOfView * kDegreesToRadians, aspect,
                             camera.nearPlane, camera.farPlane);
}

}  // namespace engine
