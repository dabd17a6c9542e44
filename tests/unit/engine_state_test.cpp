// SPDX-License-Identifier: MIT
// The engine's context: the slot tables InitEngine makes, handles, record order, and the reset
// tests rely on.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/engine_fixture.h"

namespace {

using engine::Engine;

using EngineState = enginetest::EngineTest;

// Until InitEngine has run, the tables have no elements at all, so indexing even slot 0 is out of
// range.
TEST_F(EngineState, TablesAreEmptyUntilInitEngine) {
  EXPECT_TRUE(Engine().fontSlots.empty());
  EXPECT_TRUE(Engine().scrollerSlots.empty());
  EXPECT_TRUE(Engine().textSlots.empty());
  EXPECT_TRUE(Engine().stripSlots.empty());
}

// The sizes are asserted, not just expected, because the loop below indexes up to kSlotCount and
// would run past a shorter table.
TEST_F(EngineState, InitEngineMakesOneHundredEmptySlotsWithoutADevice) {
  EXPECT_EQ(engine::InitEngine(), 0);
  const engine::EngineState& state = Engine();
  ASSERT_EQ(state.fontSlots.size(), 100u);
  ASSERT_EQ(state.scrollerSlots.size(), 100u);
  ASSERT_EQ(state.textSlots.size(), 100u);
  ASSERT_EQ(state.stripSlots.size(), 100u);
  EXPECT_TRUE(state.stars.empty());
  for (int slot = 0; slot < engine::kSlotCount; ++slot) {
    EXPECT_EQ(state.fontSlots[slot].sprite, 0u);
    EXPECT_EQ(state.scrollerSlots[slot].length, 0);
    EXPECT_EQ(state.scrollerSlots[slot].fontSprite, 0u);
    EXPECT_TRUE(state.textSlots[slot].empty());
    EXPECT_EQ(state.stripSlots[slot].sprite, 0u);
  }
}

// Slots 0 and 99 are the two ends of a table, so a clearing loop that starts late or stops early
// is caught.
TEST_F(EngineState, ASecondInitEngineEmptiesEverySlotAndTheStars) {
  engine::InitEngine();
  Engine().textSlots[0] = "first";
  Engine().textSlots[99] = "last";
  Engine().fontSlots[99].sprite = 7;
  Engine().stars.push_back(engine::Star{1.0f, 2.0f, 3.0f});
  // Shows that the write took hold; otherwise the empty slot after the second InitEngine would
  // prove nothing.
  EXPECT_EQ(Engine().textSlots[99], "last");
  engine::InitEngine();
  EXPECT_TRUE(Engine().textSlots[0].empty());
  EXPECT_TRUE(Engine().textSlots[99].empty());
  EXPECT_EQ(Engine().fontSlots[99].sprite, 0u);
  EXPECT_TRUE(Engine().stars.empty());
  EXPECT_EQ(Engine().textSlots.size(), 100u);
}

// InitEngine may come before OpenGraphics: opening the device neither empties nor rebuilds what is
// already in the tables.
TEST_F(EngineState, OpenGraphicsLeavesTheSlotTablesAlone) {
  engine::InitEngine();
  Engine().textSlots[5] = "kept";
  Engine().stars.push_back(engine::Star{});
  ASSERT_TRUE(OpenEngine());
  EXPECT_EQ(Engine().textSlots[5], "kept");
  EXPECT_EQ(Engine().stars.size(), 1u);
}

TEST_F(EngineState, HandlesAreNonZeroUniqueAndRecordsKeepCreationOrder) {
  ASSERT_TRUE(OpenEngine());
  const engine::Handle first = engine::CreateCamera();
  const engine::Handle light = engine::CreateLight(1);
  const engine::Handle second = engine::CreateCamera();
  const engine::Handle cube = engine::CreateCube();
  for (engine::Handle handle : {first, light, second, cube}) EXPECT_NE(handle, 0u);
  // Handles rise across cameras, lights and meshes alike, which also makes these four unique.
  EXPECT_LT(first, light);
  EXPECT_LT(light, second);
  EXPECT_LT(second, cube);
  // Each kind has its own table: the light made between the two cameras takes a handle but no
  // place among them.
  ASSERT_EQ(Engine().cameras.size(), 2u);
  EXPECT_EQ(Engine().cameras[0].handle, first);
  EXPECT_EQ(Engine().cameras[1].handle, second);
}

TEST_F(EngineState, ResetReleasesEverythingAndNeverReusesAHandle) {
  ASSERT_TRUE(OpenEngine());
  engine::InitEngine();
  const engine::Handle before = engine::CreateCube();
  // Everything checked below was filled by OpenEngine, InitEngine or CreateCube, so an empty value
  // is the reset's work.
  engine::ResetEngineState();
  EXPECT_EQ(Engine().device, nullptr);
  EXPECT_EQ(Engine().direct3d, nullptr);
  EXPECT_EQ(Engine().keyboardDevice, nullptr);
  EXPECT_TRUE(Engine().meshes.empty());
  EXPECT_TRUE(Engine().textFonts.empty());
  EXPECT_TRUE(Engine().fontSlots.empty());
  EXPECT_EQ(Engine().frameTime, 0.0f);
  // A device can be made again on the same window: the old one is gone.
  ASSERT_TRUE(OpenEngine());
  const engine::Handle after = engine::CreateCube();
  // The handle numbering outlives the reset. If it started over, the new cube could get the old
  // handle, and a stale handle would find the wrong entity.
  EXPECT_GT(after, before);
  EXPECT_FALSE(engine::FindEntity(before));
}

}  // namespace
