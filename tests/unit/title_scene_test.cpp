// SPDX-License-Identifier: MIT
// The title scene frame by frame on the software device with a fixed seed, against the decoded
// background picture: layering, the scanline overlay, the cube, the camera's sway and the
// starfield's turning direction.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>

#include "allocation_counter.h"
#include "assets/assets.h"
#include "engine/engine.h"
#include "launcher/title_scene.h"
#include "scene_renderer.h"

namespace {

using shot::Frame;

constexpr int kOverlayAlpha = 72;

Frame DecodedBackground() {
  const assets::EmbeddedFile file = assets::BackgroundPicture();
  Frame frame;
  SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(file.data, static_cast<int>(file.size)), 1);
  if (!decoded) return frame;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  frame.width = argb->w;
  frame.height = argb->h;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x) frame.pixels.push_back(row[x] & 0x00FFFFFFu);
  }
  SDL_FreeSurface(argb);
  return frame;
}

int Channel(uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

// Pixels on odd rows (where the overlay is see-through) that differ from the background.
int DifferingOddRowPixels(const Frame& frame, const Frame& background, int left, int top, int right,
                          int bottom) {
  int count = 0;
  for (int y = top | 1; y < bottom; y += 2)
    for (int x = left; x < right; ++x)
      if (frame.At(x, y) != background.At(x, y)) ++count;
  return count;
}

// Even rows darkened by the overlay's alpha 72 (whatever its blend factors: its colour is black),
// odd rows left alone; counts the pixels that do not match.
int OverlayMismatches(const Frame& frame, const Frame& background) {
  int mismatches = 0;
  for (int y = 0; y < shot::kHeight; ++y)
    for (int x = 0; x < shot::kWidth; ++x) {
      bool match = true;
      for (int shift : {0, 8, 16}) {
        const int below = Channel(background.At(x, y), shift);
        const double expected = y % 2 ? below : below * (255.0 - kOverlayAlpha) / 255.0;
        match &= std::abs(Channel(frame.At(x, y), shift) - expected) <= 1.0;
      }
      if (!match) ++mismatches;
    }
  return mismatches;
}

class TitleScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    renderer_ = new shot::SceneRenderer();
    background_ = new Frame(DecodedBackground());
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete background_;
  }
  // Frames are drawn in increasing order across the tests of this suite.
  static Frame FrameNumber(int number) {
    renderer_->DrawUntil(number);
    return renderer_->ReadBackBuffer();
  }
  void SetUp() override {
    ASSERT_TRUE(renderer_->ok());
    ASSERT_EQ(background_->width, shot::kWidth);
  }

  static shot::SceneRenderer* renderer_;
  static Frame* background_;
};
shot::SceneRenderer* TitleScene::renderer_ = nullptr;
Frame* TitleScene::background_ = nullptr;

TEST_F(TitleScene, FirstFrameBackgroundCoversStarsScrollerAndCube) {
  ASSERT_EQ(renderer_->framesDrawn(), 0);
  const Frame first = FrameNumber(1);
  EXPECT_NEAR(launcher::Scene().cameraX, 0.0157f, 1e-4f);
  EXPECT_EQ(engine::Engine().starfield.direction, 0.0f);
  EXPECT_EQ(DifferingOddRowPixels(first, *background_, 0, 0, shot::kWidth, shot::kHeight), 0)
      << "in the first frame the background is drawn at depth 0 over everything";
  EXPECT_EQ(OverlayMismatches(first, *background_), 0);
}

TEST_F(TitleScene, FromTheSecondFrameStarsAreInFrontOfTheBackground) {
  const Frame second = FrameNumber(2);
  EXPECT_EQ(engine::Engine().starfield.direction, -0.1f);
  int bluish = 0, other = 0;
  for (int y = 1; y < shot::kHeight; y += 2)
    for (int x = 0; x < shot::kWidth; ++x) {
      const uint32_t pixel = second.At(x, y);
      if (pixel == background_->At(x, y)) continue;
      const bool blue = Channel(pixel, 0) > Channel(pixel, 16);
      (blue ? bluish : other)++;
    }
  EXPECT_GT(bluish, 100) << "the stars should show in front of the background";
  // The cube's lines are the only other thing in front of the background.
  EXPECT_LT(other, bluish * 4);
}

TEST_F(TitleScene, OverlayDarkensEvenRowsAndLeavesOddRowsAlone) {
  // The second frame on: only the stars (about 50 of 16 × 16 pixels) and the cube stand between.
  const Frame frame = FrameNumber(3);
  EXPECT_LT(OverlayMismatches(frame, *background_), shot::kWidth * shot::kHeight / 20);
}

TEST_F(TitleScene, WireframeCubeShowsAtTheCentre) {
  const Frame frame = FrameNumber(100);
  EXPECT_NEAR(launcher::Scene().cameraX, 1.0f, 1e-5f);
  const int centre = DifferingOddRowPixels(frame, *background_, 300, 100, 700, 400);
  const int corner = DifferingOddRowPixels(frame, *background_, 0, 0, 400, 300) +
                     DifferingOddRowPixels(frame, *background_, 600, 0, 1000, 300);
  EXPECT_GT(centre, 300) << "the cube's lines";
  EXPECT_GT(centre * 2, corner / 2) << "more changes at the centre than in wider corners";
}

TEST_F(TitleScene, CameraSwaysThroughZeroAtTwoHundredAndFourHundred) {
  FrameNumber(200);
  EXPECT_NEAR(launcher::Scene().cameraX, 0.0f, 1e-5f);
  FrameNumber(300);
  EXPECT_NEAR(launcher::Scene().cameraX, -1.0f, 1e-5f);
  FrameNumber(400);
  EXPECT_NEAR(launcher::Scene().cameraX, 0.0f, 1e-5f);
}

TEST_F(TitleScene, StarDirectionIsTheFloatSumOfItsSteps) {
  const int drawn = renderer_->framesDrawn();
  FrameNumber(drawn + 10);
  float expected = 0.0f;
  for (int pass = 1; pass < renderer_->framesDrawn(); ++pass) expected += -0.1f;
  // The value set in pass n is −0.1 × (n − 1), accumulated in floats.
  EXPECT_EQ(engine::Engine().starfield.direction, expected);
}

TEST_F(TitleScene, DrawingAFrameAllocatesNothing) {
  FrameNumber(renderer_->framesDrawn() + 2);  // lists and queues have reached their sizes
  testsupport::AllocationCounter allocations;
  for (int i = 0; i < 20; ++i) renderer_->DrawNextFrame();
  EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
