// SPDX-License-Identifier: MIT
// The title screen queues about a thousand requests per frame: once the queue has its room, a
// frame of the 2D layer must not allocate.
#include "allocation_counter.h"
#include "assets/assets.h"
#include "assets/texts.h"
#include "support/engine2d_fixture.h"

namespace engine2dtest {
namespace {

// Allocations made while body runs.
template <typename Body>
int AllocationsOf(Body body) {
  const testsupport::AllocationCounter counter;
  body();
  return counter.count();
}

class AllocationTest : public Engine2dTest {
 protected:
  void SetUp() override {
    Engine2dTest::SetUp();
    // The launcher's camera and light: the sprite batchers save and restore the device's
    // state, lights included.
    engine::CreateCamera();
    engine::CreateLight(1);
    const assets::EmbeddedFile font = assets::FontSheet();
    engine2d::LoadFontFromMemory(0, font.data, font.size);
    engine2d::SetScrollText(0, assets::kScrollMessage);
    engine2d::InitScroller(0, 0, 0, 470, 0, 1010);
    engine2d::SetScrollerWave(0, 3, 0, 20, 10.0f);
    const assets::EmbeddedFile strip = assets::StarStrip();
    engine2d::LoadFrameStrip(1, strip.data, strip.size);
    engine2d::InitStarfield(50, 7, 0.5f, -20, -18, 1010, 504);
    const assets::EmbeddedFile background = assets::BackgroundPicture();
    background_ = engine2d::LoadSpriteFromMemory(background.data, background.size);
    const assets::EmbeddedFile overlay = assets::OverlayPicture();
    overlay_ = engine2d::LoadSpriteFromMemory(overlay.data, overlay.size);
  }

  // The title scene's 2D calls of one frame, the scroller's line across the whole window.
  void QueueFrame() {
    engine::Engine().scrollerSlots[0].offset = 1;
    engine2d::DrawStarfield(1);
    engine2d::SetStarfieldDirection(-0.1f);
    engine2d::DrawScroller(0);
    engine2d::DrawSprite(background_, 0, 0);
    engine2d::SetSpriteDepth(background_, 9.0f);
    engine2d::DrawSprite(overlay_, 0, 0);
    engine2d::SetSpriteDepth(overlay_, 0.0f);
    engine2d::SetSpriteBlend(overlay_, D3DBLEND_INVSRCCOLOR, D3DBLEND_INVSRCALPHA);
  }

  engine::Handle background_ = 0;
  engine::Handle overlay_ = 0;
};

TEST_F(AllocationTest, QueueingAFrameAllocatesNothing) {
  QueueFrame();  // the queue takes its room
  ASSERT_GT(Queue().size(), 1000u);
  DrawFrame();
  EXPECT_EQ(AllocationsOf([&] { QueueFrame(); }), 0);
  EXPECT_GT(Queue().size(), 1000u);
}

TEST_F(AllocationTest, FlushingAFrameAllocatesNothing) {
  const auto flush = [] {
    engine2d::FlushSprites();
    engine2d::FlushText();
  };
  for (int frame = 0; frame < 3; ++frame) {
    QueueFrame();
    engine::BeginFrame();
    const int made = AllocationsOf(flush);
    engine::EndFrame();
    // The first frame may give the batchers their room for the saved device state.
    if (frame > 0) {
      EXPECT_EQ(made, 0) << "frame " << frame;
    }
    EXPECT_TRUE(Queue().empty());
  }
}

}  // namespace
}  // namespace engine2dtest
