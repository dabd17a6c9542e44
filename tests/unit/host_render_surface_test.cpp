// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "virtual_display.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Checks when a render surface can be opened on a host window. Each test starts its own X server,
// points DISPLAY at it and initialises the host, then calls OpenRenderSurface and expects 1 for a
// live window, and 0 for a null, foreign or closed handle or a size that is not positive.
constexpr int kWidth = 1000;
constexpr int kHeight = 504;

class RenderSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok()) << "needs Xvfb";
    setenv("DISPLAY", server_.name().c_str(), 1);
    ASSERT_EQ(host::InitHost(), 1);
  }
  void TearDown() override { host::EndHost(); }

  int OpenOn(HWND window, int flipMode = 1) {
    return host::OpenRenderSurface(window, 0, 0, kWidth, kHeight, 1, 0, 0, flipMode);
  }

  testsupport::VirtualDisplay server_;
};

TEST_F(RenderSurfaceTest, OpensOnTheLaunchersWindow) {
  ASSERT_EQ(host::OpenHostWindow(0, 0, 0, kWidth, kHeight, "Zantolo V0.9A",
                                 host::kWindowTitleBar | host::kWindowCentred),
            1);
  EXPECT_EQ(OpenOn(host::WindowHandle(0)), 1);
  // Opening it again replaces the first one; both flip modes are accepted.
  EXPECT_EQ(OpenOn(host::WindowHandle(0), 0), 1);
}

TEST_F(RenderSurfaceTest, FailsWithoutAWindow) {
  EXPECT_EQ(OpenOn(nullptr), 0);
  EXPECT_EQ(OpenOn(host::WindowHandle(0)), 0);
  // The address of a local int is not null but is no window either, so a mere null test would not
  // be enough to refuse it.
  int notAWindow = 0;
  EXPECT_EQ(OpenOn(reinterpret_cast<HWND>(&notAWindow)), 0);
}

TEST_F(RenderSurfaceTest, FailsOnAClosedWindow) {
  ASSERT_EQ(host::OpenHostWindow(0, 0, 0, kWidth, kHeight, "t", host::kWindowTitleBar), 1);
  const HWND window = host::WindowHandle(0);
  // The handle kept in the test outlives its window here; starting the host again must not make
  // the old value usable.
  host::EndHost();
  ASSERT_EQ(host::InitHost(), 1);
  EXPECT_EQ(OpenOn(window), 0);
}

TEST_F(RenderSurfaceTest, NeedsASize) {
  ASSERT_EQ(host::OpenHostWindow(0, 0, 0, kWidth, kHeight, "t", host::kWindowTitleBar), 1);
  EXPECT_EQ(host::OpenRenderSurface(host::WindowHandle(0), 0, 0, 0, kHeight, 1, 0, 0, 1), 0);
  EXPECT_EQ(host::OpenRenderSurface(host::WindowHandle(0), 0, 0, kWidth, -5, 1, 0, 0, 1), 0);
}

}  // namespace
