// SPDX-License-Identifier: MIT
// Lights: the record CreateLight fills in, numbering on the device, the light types, moving and
// aiming a light.
#include <gtest/gtest.h>

#include <d3d9.h>

#include <cmath>
#include <cstring>

#include "engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Engine;

// 1/√3, the component of a unit vector whose three parts are equal: 3 · 0.57735² = 1.
constexpr float kDiagonal = 0.57735026f;

class EngineLights : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(OpenEngine());
  }
  // The handle must belong to a light, since the pointer is dereferenced unchecked. The reference
  // leads to the engine's own record, so it shows later changes.
  engine::LightEntity& Light(engine::Handle handle) { return *engine::FindEntity(handle).light; }
  // Takes the light's number on the device, not its engine handle. The check is EXPECT because
  // ASSERT cannot be used in a function that returns a value; if the call fails, the result is the
  // zeroed struct.
  D3DLIGHT9 DeviceLight(DWORD index) {
    D3DLIGHT9 light{};
    EXPECT_EQ(Device()->GetLight(index, &light), D3D_OK);
    return light;
  }
};

void ExpectDirection(const D3DVECTOR& direction, float x, float y, float z) {
  EXPECT_NEAR(direction.x, x, 1e-5f);
  EXPECT_NEAR(direction.y, y, 1e-5f);
  EXPECT_NEAR(direction.z, z, 1e-5f);
}

TEST_F(EngineLights, ANewLightIsWhiteDirectionalAlongTheDiagonal) {
  const engine::Handle handle = engine::CreateLight(1);
  ASSERT_NE(handle, 0u);
  const engine::LightEntity& entity = Light(handle);
  EXPECT_EQ(entity.kind, engine::kKindLight);
  // Device numbering starts at 1, which is why the device is asked for light 1 further down.
  EXPECT_EQ(entity.index, 1);
  const D3DLIGHT9& light = entity.light;
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  for (const D3DCOLORVALUE& white : {light.Diffuse, light.Specular}) {
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.g, 1.0f);
    EXPECT_EQ(white.b, 1.0f);
    EXPECT_EQ(white.a, 0.0f);
  }
  EXPECT_EQ(light.Ambient.r, 0.1f);
  EXPECT_EQ(light.Ambient.g, 0.1f);
  EXPECT_EQ(light.Ambient.b, 0.1f);
  EXPECT_EQ(light.Ambient.a, 0.0f);
  ExpectDirection(light.Direction, kDiagonal, kDiagonal, kDiagonal);
  EXPECT_EQ(light.Position.x, 0.0f);
  EXPECT_EQ(light.Range, 1000.0f);
  EXPECT_EQ(light.Attenuation0, 1.0f);
  EXPECT_EQ(light.Attenuation1, 0.0f);
  EXPECT_EQ(light.Attenuation2, 0.0f);
  EXPECT_EQ(light.Falloff, 0.0f);
  EXPECT_EQ(light.Theta, 0.0f);
  EXPECT_EQ(light.Phi, 0.0f);

  const D3DLIGHT9 onDevice = DeviceLight(1);
  // A byte comparison works here because D3DLIGHT9 consists only of four-byte members and has no
  // padding.
  EXPECT_EQ(std::memcmp(&onDevice, &light, sizeof light), 0);
  // Starts as FALSE, so a call that writes nothing fails the check below.
  BOOL enabled = FALSE;
  Device()->GetLightEnable(1, &enabled);
  EXPECT_NE(enabled, FALSE);
}

TEST_F(EngineLights, TypesMapAndAnythingElseIsDirectional) {
  const struct {
    int32_t argument;
    D3DLIGHTTYPE type;
  } cases[] = {
      {1, D3DLIGHT_DIRECTIONAL}, {2, D3DLIGHT_POINT},       {3, D3DLIGHT_SPOT},
      {0, D3DLIGHT_DIRECTIONAL}, {4, D3DLIGHT_DIRECTIONAL}, {-1, D3DLIGHT_DIRECTIONAL},
  };
  int32_t index = 0;
  for (const auto& entry : cases) {
    const engine::LightEntity& light = Light(engine::CreateLight(entry.argument));
    // 0, 4 and -1 lie outside the known types and must fall back to directional instead of
    // failing.
    EXPECT_EQ(light.light.Type, entry.type) << entry.argument;
    // Numbered in creation order, whatever the type; 0 is never used.
    EXPECT_EQ(light.index, ++index);
    EXPECT_EQ(DeviceLight(static_cast<DWORD>(index)).Type, entry.type);
    // A spot light gets no cone of its own: both angles and the falloff stay zero, as for a
    // directional light.
    if (entry.type == D3DLIGHT_SPOT) {
      EXPECT_EQ(light.light.Theta, 0.0f);
      EXPECT_EQ(light.light.Phi, 0.0f);
      EXPECT_EQ(light.light.Falloff, 0.0f);
    }
  }
}

TEST_F(EngineLights, PitchDrivesXAndYawDrivesYAndRollIsIgnored) {
  const engine::Handle handle = engine::CreateLight(1);
  // Even a zero turn replaces the initial diagonal, because the direction is worked out afresh
  // from the stored angles. With pitch and yaw both 0 it becomes (0, 0, 1).
  ASSERT_EQ(engine::AddEntityTurn(handle, 0.0f, 0.0f, 0.0f), 1);
  ExpectDirection(Light(handle).light.Direction, 0.0f, 0.0f, 1.0f);
  ASSERT_EQ(engine::AddEntityTurn(handle, 0.0f, 0.0f, 45.0f), 1);
  ExpectDirection(Light(handle).light.Direction, 0.0f, 0.0f, 1.0f);
  // Turns add up: pitch is now 0 + 0 + 90, and sin 90° puts the whole direction on x. The 45
  // degrees of roll from before leave no trace.
  ASSERT_EQ(engine::AddEntityTurn(handle, 90.0f, 0.0f, 0.0f), 1);
  ExpectDirection(Light(handle).light.Direction, 1.0f, 0.0f, 0.0f);
  ExpectDirection(DeviceLight(1).Direction, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(Light(handle).lightPitch, 90.0f);
  EXPECT_EQ(Light(handle).lightYaw, 0.0f);

  // A second light starts with its own zero angles, so the first one's pitch must not show here.
  // It is number 2 on the device.
  const engine::Handle second = engine::CreateLight(1);
  ASSERT_EQ(engine::AddEntityTurn(second, 0.0f, 30.0f, 0.0f), 1);
  // (sin 0, sin 30°, cos 30° · cos 0), already of unit length.
  ExpectDirection(Light(second).light.Direction, 0.0f, 0.5f, std::sqrt(3.0f) / 2.0f);
  ExpectDirection(DeviceLight(2).Direction, 0.0f, 0.5f, std::sqrt(3.0f) / 2.0f);
}

TEST_F(EngineLights, MovingALightSetsItsPositionOnTheDevice) {
  const engine::Handle handle = engine::CreateLight(2);
  ASSERT_EQ(engine::SetEntityPosition(handle, 1.0f, -2.0f, 3.5f), 1);
  // The position must reach the device at once, without a frame being drawn, and must also be kept
  // in the engine's record.
  const D3DLIGHT9 onDevice = DeviceLight(1);
  EXPECT_EQ(onDevice.Position.x, 1.0f);
  EXPECT_EQ(onDevice.Position.y, -2.0f);
  EXPECT_EQ(onDevice.Position.z, 3.5f);
  EXPECT_EQ(Light(handle).light.Position.z, 3.5f);
}

}  // namespace
