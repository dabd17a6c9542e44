// SPDX-License-Identifier: MIT
// The 2D layer's tests run the engine as the title scene sets it up: slot tables, the launcher's
// viewport and clear colour, optionally its camera; frames drawn and read back before
// presentation.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine2d/engine2d.h"
#include "support/engine2d_pictures.h"
#include "support/engine_fixture.h"

namespace engine2dtest {

constexpr uint32_t kRgbMask = 0x00FFFFFF;

class Engine2dTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(OpenEngine());
    engine::InitEngine();
    engine::SetViewport(0, 0, enginetest::kWindowWidth, enginetest::kWindowHeight);
    engine::SetClearColor(host::PackColor(4, 0, 15));
    // What the frame cycle clears to, as the back buffer holds it: the 2D layer is judged
    // against that, whatever the colour's conversion.
    clearRgb_ = DrawFrame().At(0, 0);
  }

  static engine::Handle Load(const Bytes& bytes) {
    return engine2d::LoadSpriteFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  // One frame's scene with whatever is queued, flushed; the back buffer before presentation.
  enginetest::BackBuffer DrawFrame() {
    engine::BeginFrame();
    engine2d::FlushSprites();
    engine::EndFrame();
    return enginetest::ReadBackBuffer(Device());
  }

  static const std::vector<engine::SpriteDraw>& Queue() { return engine::Engine().drawQueue; }

  uint32_t clearRgb_ = 0;
};

}  // namespace engine2dtest
