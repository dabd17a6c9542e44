// SPDX-License-Identifier: MIT
// The real launcher with its device lost (the software device's test hook takes the display away
// after some frames): while lost the window stops changing, yet keys and the close box are still
// answered; a loss that ends gives way to a moving title screen again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "scene_renderer.h"
#include "support/launcher_run.h"

namespace {

using namespace std::chrono_literals;
using e2e::LauncherRun;

constexpr const char* kLossHook = "ZANTOLO_TEST_DEVICE_LOSS";
// Lost after a second of frames, for longer than any test runs.
constexpr const char* kLostForGood = "60:100000";
// Lost after a second of frames, for 40 frames (at least four seconds of 100 ms waits).
constexpr const char* kLostBriefly = "60:40";
// Grabs this far apart differ while the title screen runs, even in a slow sanitizer build.
constexpr auto kGrabInterval = 700ms;
constexpr auto kStateLimit = 90s;

shot::Frame Grab(LauncherRun& run, unsigned long window, const std::string& name) {
  const std::string path = run.sandbox().File(name);
  if (!e2e::GrabWindow(run.display(), window, path)) return {};
  return shot::LoadPng(path);
}

bool SameFrame(const shot::Frame& a, const shot::Frame& b) {
  return a.width > 0 && a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Grabs the window every kGrabInterval until two grabs in a row are the same (frozen) or differ
// (moving), as asked; false when that did not happen within kStateLimit.
bool WaitForPicture(LauncherRun& run, unsigned long window, bool frozen) {
  shot::Frame last = Grab(run, window, "grab.png");
  const auto deadline = std::chrono::steady_clock::now() + kStateLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kGrabInterval);
    shot::Frame next = Grab(run, window, "grab.png");
    if (SameFrame(last, next) == frozen) return true;
    last = std::move(next);
  }
  return false;
}

class DeviceLoss : public ::testing::Test {
 protected:
  // Starts the launcher with the loss scheduled and waits until it is lost: the picture freezes.
  void StartLost(const char* schedule) {
    e2e::RunOptions options;
    options.environment[kLossHook] = schedule;
    run_ = std::make_unique<LauncherRun>(options);
    x_ = std::make_unique<testsupport::XConnection>(run_->display());
    window_ = run_->WaitUntilRunning(*x_);
    ASSERT_NE(window_, 0u) << run_->Stderr();
    ASSERT_TRUE(WaitForPicture(*run_, window_, false)) << "the title screen never moved";
    ASSERT_TRUE(WaitForPicture(*run_, window_, true)) << "the device was never lost";
  }

  std::unique_ptr<LauncherRun> run_;
  std::unique_ptr<testsupport::XConnection> x_;
  unsigned long window_ = 0;
};

TEST_F(DeviceLoss, WhileLostThePictureStandsStillAndKeysStillLaunch) {
  StartLost(kLostForGood);
  const shot::Frame before = Grab(*run_, window_, "before.png");
  std::this_thread::sleep_for(2 * kGrabInterval);
  EXPECT_TRUE(SameFrame(before, Grab(*run_, window_, "after.png"))) << "no frame while lost";

  EXPECT_EQ(run_->HoldUntilExit({"2"}), 0);
  ASSERT_TRUE(
      testsupport::Eventually([&] { return run_->sandbox().EmulatorArguments().has_value(); }, 5s));
  EXPECT_EQ(e2e::Join(*run_->sandbox().EmulatorArguments()), "-v 19 fzero.sfc");
}

TEST_F(DeviceLoss, WhileLostTheCloseBoxStillQuits) {
  StartLost(kLostForGood);
  ASSERT_TRUE(x_->SendDeleteWindow(window_));
  EXPECT_EQ(run_->launcher().WaitForExit(e2e::kExitLimit), 0);
  const std::optional<pid_t> player = run_->sandbox().PlayerPid();
  ASSERT_TRUE(player.has_value());
  EXPECT_TRUE(testsupport::Eventually([&] { return testsupport::ProcessGone(*player); }, 5s));
}

TEST_F(DeviceLoss, AfterABriefLossTheTitleScreenMovesAgain) {
  StartLost(kLostBriefly);
  EXPECT_TRUE(WaitForPicture(*run_, window_, false)) << "frames flow again";
  EXPECT_EQ(run_->HoldUntilExit({"Escape"}), 0);
}

}  // namespace
