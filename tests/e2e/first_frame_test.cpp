// SPDX-License-Identifier: MIT
// Every start-up puts the title screen on the window: several launchers start side by side, as
// on a loaded machine, and none may leave its window black.
#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <vector>

#include "support/launcher_run.h"

namespace {

constexpr int kStartUps = 6;
// The title screen's picture covers most of the window; a black window has none of it.
constexpr double kTitleScreenShare = 0.5;

TEST(FirstFrame, AppearsOnEveryStartUpSideBySide) {
  std::vector<std::unique_ptr<e2e::LauncherRun>> runs;
  for (int i = 0; i < kStartUps; ++i) runs.push_back(std::make_unique<e2e::LauncherRun>());
  for (auto& run : runs) {
    testsupport::XConnection x(run->display());
    const unsigned long window = x.FindWindow(e2e::kTitle, e2e::kStartLimit);
    ASSERT_NE(window, 0u) << run->Stderr();
    double share = 0.0;
    EXPECT_TRUE(testsupport::Eventually(
        [&] { return (share = x.LitShare(window)) >= kTitleScreenShare; }, e2e::kStartLimit))
        << "only " << share << " of the window is lit";
    run->launcher().Signal(SIGTERM);
    EXPECT_EQ(run->launcher().WaitForExit(e2e::kExitLimit), 0) << run->Stderr();
  }
}

}  // namespace
