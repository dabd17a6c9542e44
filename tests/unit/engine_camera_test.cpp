// SPDX-License-Identifier: MIT
// The camera: its projection fitted to the viewport, its view, moving it sideways and turning
// it, and which camera is active.
#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9.h>

#include "engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Engine;

// Creates cameras on an open engine and compares three things that must agree: the fields kept in
// the camera, the matrices computed from them, and the transforms held by the Direct3D device. The
// viewport is read when a camera is created, so a test sets it first. Moving or turning a camera
// rebuilds its view, hands it to the device and makes that camera the active one. The handle
// returned by CreateCamera is the key to all of this, and the Camera helper looks it up again on
// each use.
constexpr float kTolerance = 1e-5f;

// A tolerance of 0 demands equal elements, which is used where one matrix should be a plain copy
// of the other.
void ExpectMatrixNear(const D3DMATRIX& actual, const D3DMATRIX& expected, float tolerance) {
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      EXPECT_NEAR(actual.m[row][col], expected.m[row][col], tolerance) << row << "," << col;
    }
  }
}

D3DMATRIX Identity() {
  // The empty braces zero all 16 elements, so only the diagonal needs setting.
  D3DMATRIX identity{};
  for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
  return identity;
}

D3DMATRIX Translation(float x, float y, float z) {
  D3DMATRIX matrix = Identity();
  // Direct3D multiplies row vectors from the left, so the offset sits in the fourth row, not the
  // fourth column.
  matrix._41 = x;
  matrix._42 = y;
  matrix._43 = z;
  return matrix;
}

class EngineCamera : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the tests can assume a device.
    ASSERT_TRUE(OpenEngine());
  }
  // The handle must name a camera: the pointer is dereferenced without a check.
  engine::CameraEntity& Camera(engine::Handle handle) { return *engine::FindEntity(handle).camera; }
};

TEST_F(EngineCamera, ProjectionFitsTheLaunchersViewport) {
  ASSERT_EQ(engine::SetViewport(0, 0, 1000, 504), 1);
  const engine::Handle handle = engine::CreateCamera();
  ASSERT_NE(handle, 0u);
  const engine::CameraEntity& camera = Camera(handle);
  EXPECT_EQ(camera.kind, engine::kKindCamera);
  EXPECT_EQ(camera.viewportWidth, 1000);
  EXPECT_EQ(camera.viewportHeight, 504);
  EXPECT_EQ(camera.fieldOfView, 45.0f);
  EXPECT_EQ(camera.nearPlane, 1.0f);
  EXPECT_EQ(camera.farPlane, 1000.0f);
  EXPECT_EQ(camera.orthoZoom, 0.0f);
  const D3DMATRIX& p = camera.projection;
  // _22 is the cotangent of half of 45°, and _11 is that times 504 / 1000. The engine turns
  // degrees into radians with 0.017453, which gives 2.414258; an exact pi would give 2.414214 and
  // miss this tolerance.
  EXPECT_NEAR(p._11, 1.216786f, kTolerance);
  EXPECT_NEAR(p._22, 2.414258f, kTolerance);
  // From the planes 1 and 1000: 1000 / (1000 - 1) = 1.001001, and _43 is the same times minus the
  // near plane.
  EXPECT_NEAR(p._33, 1.001001f, kTolerance);
  EXPECT_NEAR(p._43, -1.001001f, kTolerance);
  // Copies the view depth into w, which makes the later division produce perspective; _44 must be
  // 0 for that.
  EXPECT_EQ(p._34, 1.0f);
  EXPECT_EQ(p._44, 0.0f);
  for (float off : {p._12, p._13, p._14, p._21, p._23, p._24, p._31, p._32, p._41, p._42}) {
    EXPECT_EQ(off, 0.0f);
  }
  ExpectMatrixNear(Transform(D3DTS_PROJECTION), camera.projection, 0.0f);
  ExpectMatrixNear(camera.view, Identity(), 0.0f);
  ExpectMatrixNear(Transform(D3DTS_VIEW), Identity(), 0.0f);
  EXPECT_EQ(camera.active, 1);
  // Eye at the origin, target one unit along +z and up along +y give the identity view checked
  // above.
  EXPECT_EQ(camera.eye.z, 0.0f);
  EXPECT_EQ(camera.target.z, 1.0f);
  EXPECT_EQ(camera.up.y, 1.0f);
}

TEST_F(EngineCamera, APointStraightAheadLandsOnTheViewportsCentre) {
  engine::SetViewport(0, 0, 1000, 504);
  const engine::CameraEntity& camera = Camera(engine::CreateCamera());
  D3DXMATRIX viewProjection;
  // Copied into D3DXMATRIX because the D3DX functions take that type. The view goes first in the
  // product, as row vectors need.
  const D3DXMATRIX view(camera.view), projection(camera.projection);
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  const D3DXVECTOR3 ahead(0.0f, 0.0f, 3.5f);
  D3DXVECTOR3 clip;
  // Also divides by w, so the result is in device coordinates from -1 to 1. Depth 3.5 gives z =
  // (3.5 * 1.001001 - 1.001001) / 3.5, about 0.715.
  D3DXVec3TransformCoord(&clip, &ahead, &viewProjection);
  const float screenX = (clip.x + 1.0f) * 0.5f * 1000.0f;
  // Device y grows upwards and screen y downwards, hence the subtraction.
  const float screenY = (1.0f - clip.y) * 0.5f * 504.0f;
  EXPECT_NEAR(screenX, 500.0f, 1e-3f);
  EXPECT_NEAR(screenY, 252.0f, 1e-3f);
  EXPECT_GT(clip.z, 0.0f);
  EXPECT_LT(clip.z, 1.0f);
}

TEST_F(EngineCamera, ProjectionFollowsTheViewportAtCreationOnly) {
  ASSERT_EQ(engine::SetViewport(10, 20, 100, 50), 1);
  const engine::Handle handle = engine::CreateCamera();
  EXPECT_EQ(Camera(handle).viewportWidth, 100);
  EXPECT_EQ(Camera(handle).viewportHeight, 50);
  // The screen size was taken over when the camera was created.
  EXPECT_EQ(engine::ScreenWidth(), 100);
  EXPECT_EQ(engine::ScreenHeight(), 50);
  // 100 by 50 is an aspect of 2, so _11 is half of _22.
  EXPECT_NEAR(Camera(handle).projection._11, 2.414258f / 2.0f, kTolerance);
  // A copy, so that it keeps the old values while the viewport changes.
  const D3DMATRIX before = Camera(handle).projection;
  engine::SetViewport(0, 0, 1000, 504);
  ExpectMatrixNear(Camera(handle).projection, before, 0.0f);
}

TEST_F(EngineCamera, WithoutAViewportTheWholeBackBufferGivesTheAspect) {
  const engine::Handle handle = engine::CreateCamera();
  EXPECT_EQ(Camera(handle).viewportWidth, 1000);
  EXPECT_EQ(Camera(handle).viewportHeight, 504);
  EXPECT_NEAR(Camera(handle).projection._11, 1.216786f, kTolerance);
}

TEST_F(EngineCamera, MovingSidewaysKeepsTheDirectionOfView) {
  const engine::Handle handle = engine::CreateCamera();
  ASSERT_EQ(engine::SetEntityPosition(handle, 0.5f, -0.5f, 0.0f), 1);
  const engine::CameraEntity& camera = Camera(handle);
  EXPECT_EQ(camera.eye.x, 0.5f);
  EXPECT_EQ(camera.eye.y, -0.5f);
  EXPECT_EQ(camera.eye.z, 0.0f);
  // The target moves by the same offset as the eye, from 0, 0, 1 to 0.5, -0.5, 1. If it stayed
  // behind, the camera would swing round instead of sliding.
  EXPECT_EQ(camera.target.x, 0.5f);
  EXPECT_EQ(camera.target.y, -0.5f);
  EXPECT_EQ(camera.target.z, 1.0f);
  // The view moves the world the opposite way to the eye, so both signs flip.
  ExpectMatrixNear(camera.view, Translation(-0.5f, 0.5f, 0.0f), 1e-7f);
  ExpectMatrixNear(Transform(D3DTS_VIEW), camera.view, 0.0f);

  // A second move carries the look-at point along again.
  ASSERT_EQ(engine::SetEntityPosition(handle, -1.0f, -0.5f, 0.0f), 1);
  EXPECT_EQ(Camera(handle).target.x, -1.0f);
  EXPECT_EQ(Camera(handle).target.z, 1.0f);
}

TEST_F(EngineCamera, TurningUsesTheAbsoluteAngles) {
  const engine::Handle handle = engine::CreateCamera();
  engine::SetEntityPosition(handle, 1.0f, 2.0f, 3.0f);
  ASSERT_EQ(engine::AddEntityTurn(handle, 0.0f, 45.0f, 0.0f), 1);
  // The second turn brings the sum to 90, and the direction is worked out from that sum, not from
  // the previous target.
  ASSERT_EQ(engine::AddEntityTurn(handle, 0.0f, 45.0f, 0.0f), 1);
  const engine::CameraEntity& camera = Camera(handle);
  EXPECT_EQ(camera.yaw, 90.0f);
  // Yaw 90° turns the forward direction from +z to +x; the eye stays.
  EXPECT_NEAR(camera.target.x - camera.eye.x, 1.0f, 1e-4f);
  EXPECT_NEAR(camera.target.y - camera.eye.y, 0.0f, 1e-4f);
  EXPECT_NEAR(camera.target.z - camera.eye.z, 0.0f, 1e-4f);
  EXPECT_EQ(camera.eye.x, 1.0f);
  EXPECT_NEAR(camera.up.y, 1.0f, 1e-6f);
  ExpectMatrixNear(Transform(D3DTS_VIEW), camera.view, 0.0f);
  // Roll turns the up vector.
  ASSERT_EQ(engine::AddEntityTurn(handle, 0.0f, -90.0f, 90.0f), 1);
  EXPECT_NEAR(Camera(handle).up.x, -1.0f, 1e-4f);
}

TEST_F(EngineCamera, TheLastCameraCreatedMovedOrTurnedIsTheOnlyActiveOne) {
  const engine::Handle first = engine::CreateCamera();
  const engine::Handle second = engine::CreateCamera();
  // Creating the second camera switches the first one off.
  EXPECT_EQ(Camera(first).active, 0);
  EXPECT_EQ(Camera(second).active, 1);
  ExpectMatrixNear(Transform(D3DTS_VIEW), Camera(second).view, 0.0f);

  // A move alone is enough to take over; the device must then hold this camera's view, not the one
  // created last.
  engine::SetEntityPosition(first, 3.0f, 0.0f, 0.0f);
  EXPECT_EQ(Camera(first).active, 1);
  EXPECT_EQ(Camera(second).active, 0);
  ExpectMatrixNear(Transform(D3DTS_VIEW), Camera(first).view, 0.0f);

  // A turn takes over in the same way, even with pitch as the only angle that changes.
  engine::AddEntityTurn(second, 10.0f, 0.0f, 0.0f);
  EXPECT_EQ(Camera(first).active, 0);
  EXPECT_EQ(Camera(second).active, 1);
  ExpectMatrixNear(Transform(D3DTS_VIEW), Camera(second).view, 0.0f);
}

}  // namespace
