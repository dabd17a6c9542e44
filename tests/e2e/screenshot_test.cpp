// SPDX-License-Identifier: MIT
// What the user sees in the real window under an X server is what the headless renderer draws:
// compared where nothing moves but the odd star drifting by (the title logo at the top).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "scene_renderer.h"
#include "support/launcher_run.h"

namespace {

using namespace std::chrono_literals;

constexpr int kChannelTolerance = 8;
constexpr double kMatchingShare = 0.9;
struct Region {
  int left, top, right, bottom;
};
constexpr Region kLogo = {230, 0, 770, 135};

bool Close(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > kChannelTolerance || d < -kChannelTolerance) return false;
  }
  return true;
}

TEST(Screenshot, RealWindowMatchesTheHeadlessFrameWhereNothingMoves) {
  e2e::LauncherRun run;
  testsupport::XConnection x(run.display());
  const unsigned long window = run.WaitUntilRunning(x);
  ASSERT_NE(window, 0u) << run.Stderr();
  std::this_thread::sleep_for(2s);  // a good number of frames in
  const std::string path = run.sandbox().File("window.png");
  ASSERT_TRUE(e2e::GrabWindow(run.display(), window, path));
  run.launcher().Signal(SIGTERM);
  EXPECT_EQ(run.launcher().WaitForExit(e2e::kExitLimit), 0);

  const shot::Frame seen = shot::LoadPng(path);
  ASSERT_EQ(seen.width, shot::kWidth);
  ASSERT_EQ(seen.height, shot::kHeight);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  shot::SceneRenderer renderer;
  ASSERT_TRUE(renderer.ok());
  renderer.DrawUntil(2);
  const shot::Frame drawn = renderer.ReadBackBuffer();

  int matching = 0, total = 0;
  for (int y = kLogo.top; y < kLogo.bottom; ++y)
    for (int xPos = kLogo.left; xPos < kLogo.right; ++xPos, ++total)
      if (Close(seen.At(xPos, y), drawn.At(xPos, y))) ++matching;
  EXPECT_GE(matching, total * kMatchingShare) << matching << " of " << total << " pixels match";
}

}  // namespace
