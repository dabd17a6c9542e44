// SPDX-License-Identifier: MIT
// Placing and turning entities: unknown handles, the mesh's world matrix from its angles, the
// order of the turn arguments, never-wrapped angle sums, and turns refused while frameTime is 0.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "allocation_counter.h"
#include "engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Engine;

// Checks entity placement by rebuilding the expected rotation with its own small matrix code and
// comparing it with the world matrix the engine stores. Each test starts with an open engine and
// one cube, and adds a camera or light where the kind matters. AddEntityTurn adds to angles kept
// in the entity and recomputes the rotation from the sums, while SetEntityPosition replaces the
// position; each leaves the other's part alone. Turning also depends on the engine's shared
// frameTime, which must be above 0.
constexpr float kFactor = 0.017453f;

struct Matrix3 {
  float m[3][3];
};

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
  // The sums below accumulate into this matrix, so it has to start at zero.
  Matrix3 out{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) out.m[r][c] += a.m[r][k] * b.m[k][c];
  return out;
}

// The left-handed row-vector rotations, written out independently of D3DX.
Matrix3 RotationX(float a) {
  return {{{1, 0, 0}, {0, std::cos(a), std::sin(a)}, {0, -std::sin(a), std::cos(a)}}};
}
Matrix3 RotationY(float a) {
  return {{{std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)}}};
}
Matrix3 RotationZ(float a) {
  return {{{std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
}

// Roll first, then pitch, then yaw.
Matrix3 Expected(float pitchDegrees, float yawDegrees, float rollDegrees) {
  // With row vectors the leftmost factor acts first. The angles need the engine's own factor
  // 0.017453: at 20.9° a more exact one differs by about 0.000006 radians, more than the 0.000002
  // that ExpectRotation allows.
  return Multiply(Multiply(RotationZ(rollDegrees * kFactor), RotationX(pitchDegrees * kFactor)),
                  RotationY(yawDegrees * kFactor));
}

// Covers the 3 by 3 part, the fourth column and _44. The position in the fourth row is left out,
// so the check also works on a cube that has been moved.
void ExpectRotation(const D3DMATRIX& world, const Matrix3& expected) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(world.m[r][c], expected.m[r][c], 2e-6f) << r << c;
    EXPECT_EQ(world.m[r][3], 0.0f);
  }
  EXPECT_EQ(world._44, 1.0f);
}

class EngineEntities : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(OpenEngine());
    cube_ = engine::CreateCube();
    // Handle 0 means that creation failed; stopping here keeps Cube() from dereferencing a null
    // mesh.
    ASSERT_NE(cube_, 0u);
  }
  engine::MeshEntity& Cube() { return *engine::FindMesh(cube_); }
  engine::Handle cube_ = 0;
};

TEST_F(EngineEntities, UnknownHandlesChangeNothing) {
  const engine::Handle camera = engine::CreateCamera();
  const engine::Handle light = engine::CreateLight(1);
  const D3DMATRIX world = Cube().world;
  const D3DMATRIX view = Transform(D3DTS_VIEW);
  // The handle just past the last one given out, so nothing can own it yet. It is tried along with
  // 0 and the largest value.
  const engine::Handle unknown = Engine().lastHandle + 1;
  for (engine::Handle handle : {engine::Handle{0}, unknown, engine::Handle{0xFFFFFFFF}}) {
    EXPECT_EQ(engine::SetEntityPosition(handle, 1, 2, 3), 0);
    EXPECT_EQ(engine::AddEntityTurn(handle, 1, 2, 3), 0);
    EXPECT_FALSE(engine::FindEntity(handle));
  }
  // Compares bytes, so even a recomputation that ended in slightly different floats would show.
  EXPECT_EQ(std::memcmp(&Cube().world, &world, sizeof world), 0);
  EXPECT_EQ(Cube().yaw, 0.0f);
  EXPECT_EQ(std::memcmp(&view, &engine::FindEntity(camera).camera->view, sizeof view), 0);
  EXPECT_EQ(engine::FindEntity(light).light->lightYaw, 0.0f);
}

TEST_F(EngineEntities, FindEntityTellsTheKind) {
  const engine::Handle camera = engine::CreateCamera();
  const engine::Handle light = engine::CreateLight(1);
  EXPECT_EQ(engine::FindEntity(cube_).kind, engine::kKindMesh);
  EXPECT_EQ(engine::FindEntity(camera).kind, engine::kKindCamera);
  EXPECT_EQ(engine::FindEntity(light).kind, engine::kKindLight);
  EXPECT_EQ(engine::FindEntity(camera).camera->handle, camera);
  // The kinds share one set of handles. If a cube and a camera could have the same number,
  // FindEntity could not tell which was meant.
  EXPECT_NE(cube_, camera);
  EXPECT_NE(camera, light);
}

TEST_F(EngineEntities, OneTurnGivesRollThenPitchThenYaw) {
  // Three equal angles test the order of the rotations but would hide swapped arguments; the turn
  // by 10, 20 and 30 below exposes those.
  ASSERT_EQ(engine::AddEntityTurn(cube_, 0.9f, 0.9f, 0.9f), 1);
  ExpectRotation(Cube().world, Expected(0.9f, 0.9f, 0.9f));
  // Pitch comes first in the arguments, then yaw, then roll.
  engine::MeshEntity& cube = Cube();
  ASSERT_EQ(engine::AddEntityTurn(cube_, 10.0f, 20.0f, 30.0f), 1);
  // The expected value is the same float addition the engine makes, so it can be compared exactly.
  EXPECT_EQ(cube.pitch, 0.9f + 10.0f);
  EXPECT_EQ(cube.yaw, 0.9f + 20.0f);
  EXPECT_EQ(cube.roll, 0.9f + 30.0f);
  ExpectRotation(cube.world, Expected(10.9f, 20.9f, 30.9f));
}

TEST_F(EngineEntities, PositionAndRotationKeepEachOther) {
  ASSERT_EQ(engine::SetEntityPosition(cube_, 0.0f, 0.0f, 3.5f), 1);
  EXPECT_EQ(Cube().world._41, 0.0f);
  EXPECT_EQ(Cube().world._43, 3.5f);
  EXPECT_EQ(Cube().world._44, 1.0f);
  // The turn rewrites the 3 by 3 part, and the depth of 3.5 set before must survive it.
  ASSERT_EQ(engine::AddEntityTurn(cube_, 0.9f, 0.9f, 0.9f), 1);
  EXPECT_EQ(Cube().world._41, 0.0f);
  EXPECT_EQ(Cube().world._42, 0.0f);
  EXPECT_EQ(Cube().world._43, 3.5f);
  EXPECT_EQ(Cube().world._44, 1.0f);
  ExpectRotation(Cube().world, Expected(0.9f, 0.9f, 0.9f));
  // Positions replace rather than add: z becomes 5.0, not 8.5.
  ASSERT_EQ(engine::SetEntityPosition(cube_, -1.0f, 2.0f, 5.0f), 1);
  ExpectRotation(Cube().world, Expected(0.9f, 0.9f, 0.9f));
  EXPECT_EQ(Cube().world._41, -1.0f);
  EXPECT_EQ(Cube().world._42, 2.0f);
  EXPECT_EQ(Cube().world._43, 5.0f);
}

TEST_F(EngineEntities, AnglesAreSummedInFloatsAndNeverWrapped) {
  // 216000 turns are one hour at 60 frames a second. Exact arithmetic would give 194400, but above
  // 131072 floats lie 1/64 apart, so each 0.9 is added as 58/64 = 0.90625. A wider type or
  // wrapping the angles would end on another number.
  for (int frame = 0; frame < 216000; ++frame) engine::AddEntityTurn(cube_, 0.9f, 0.9f, 0.9f);
  EXPECT_EQ(Cube().pitch, 194677.734375f);
  EXPECT_EQ(Cube().yaw, 194677.734375f);
  EXPECT_EQ(Cube().roll, 194677.734375f);
}

TEST_F(EngineEntities, NoTurnWhileFrameTimeIsNotAboveZero) {
  for (float frameTime : {0.0f, -0.01f}) {
    // Written straight into the shared state, standing in for a frame that took no time or a
    // negative one.
    Engine().frameTime = frameTime;
    const D3DMATRIX world = Cube().world;
    EXPECT_EQ(engine::AddEntityTurn(cube_, 0.9f, 0.9f, 0.9f), 0);
    // The angle must not be summed either, or the refused turn would appear with the next accepted
    // one.
    EXPECT_EQ(Cube().yaw, 0.0f);
    EXPECT_EQ(std::memcmp(&Cube().world, &world, sizeof world), 0);
  }
  // Positioning does not depend on the frame time.
  EXPECT_EQ(engine::SetEntityPosition(cube_, 0.0f, 0.0f, 3.5f), 1);
  // The same turn is accepted once the time is positive, so the refusals came from frameTime and
  // not from the arguments.
  Engine().frameTime = 0.016666668f;
  EXPECT_EQ(engine::AddEntityTurn(cube_, 0.9f, 0.9f, 0.9f), 1);
}

TEST_F(EngineEntities, MovingAndTurningEveryKindAllocatesNothing) {
  const engine::Handle camera = engine::CreateCamera();
  const engine::Handle light = engine::CreateLight(1);
  // Starts counting after the entities exist, so the allocations made in creating them are not
  // included.
  testsupport::AllocationCounter allocations;
  for (int frame = 0; frame < 100; ++frame) {
    // Goes through mesh, camera and light, since each kind recomputes different data. The position
    // changes with the frame, so no pass merely repeats the last.
    for (engine::Handle handle : {cube_, camera, light}) {
      engine::AddEntityTurn(handle, 0.9f, 0.9f, 0.9f);
      engine::SetEntityPosition(handle, 0.01f * frame, -0.5f, 3.5f);
    }
  }
  EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
