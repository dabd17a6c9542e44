// SPDX-License-Identifier: MIT
#include "host/host.h"
#include "support/host_test_support.h"

#include "virtual_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 504;
constexpr int kFlags = host::kWindowTitleBar | host::kWindowSystemMenu | host::kWindowCentred;

// The environment a child sees: which display variables are set, and to what.
struct Environment {
  const char* display;  // nullptr: unset
  const char* driver;   // SDL_VIDEODRIVER, nullptr: unset
};

void Apply(const Environment& environment) {
  unsetenv("WAYLAND_DISPLAY");
  if (environment.display != nullptr)
    setenv("DISPLAY", environment.display, 1);
  else
    unsetenv("DISPLAY");
  if (environment.driver != nullptr)
    setenv("SDL_VIDEODRIVER", environment.driver, 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

// In a child, so that the environment and SDL's state stay out of the other tests: 1 when the
// toolkit found a display and could open the launcher's window on it, 0 when neither.
int DisplayAndWindowIn(const Environment& environment) {
  return testsupport::RunInChild([&] {
    Apply(environment);
    const int display = host::InitHost();
    const int window = host::OpenHostWindow(0, 0, 0, kWidth, kHeight, "t", kFlags);
    const bool handle = host::WindowHandle(0) != nullptr;
    host::EndHost();
    if (display == 1 && window == 1 && handle) return 1;
    if (display == 0 && window == 0 && !handle) return 0;
    return 2;
  });
}

TEST(InitHost, FindsTheXDisplay) {
  testsupport::VirtualDisplay server;
  ASSERT_TRUE(server.ok()) << "needs Xvfb";
  EXPECT_EQ(DisplayAndWindowIn({server.name().c_str(), nullptr}), 1);
}

TEST(InitHost, WithoutAnyDisplayThereIsNoWindow) {
  EXPECT_EQ(DisplayAndWindowIn({nullptr, nullptr}), 0);
}

TEST(InitHost, AnUnreachableDisplayIsNoDisplay) {
  EXPECT_EQ(DisplayAndWindowIn({":987", nullptr}), 0);
}

TEST(InitHost, AnInvisibleDriverCountsWhenChosenByName) {
  EXPECT_EQ(DisplayAndWindowIn({nullptr, "offscreen"}), 1);
}

TEST(InitHost, CanBeCalledTwiceAndAgainAfterTheEnd) {
  testsupport::VirtualDisplay server;
  ASSERT_TRUE(server.ok()) << "needs Xvfb";
  setenv("DISPLAY", server.name().c_str(), 1);
  EXPECT_EQ(host::InitHost(), 1);
  EXPECT_EQ(host::InitHost(), 1);
  EXPECT_EQ(host::OpenHostWindow(0, 0, 0, kWidth, kHeight, "t", kFlags), 1);
  host::EndHost();
  EXPECT_EQ(host::WindowHandle(0), nullptr);
  EXPECT_EQ(host::InitHost(), 1);
  EXPECT_EQ(host::OpenHostWindow(0, 0, 0, kWidth, kHeight, "t", kFlags), 1);
  host::EndHost();
}

}  // namespace
