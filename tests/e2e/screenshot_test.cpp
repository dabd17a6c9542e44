// What the user sees in the real window under an X server is what the headless renderer draws:
// compared where nothing moves but the odd star drifting by (the title logo at the top).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "child_process.h"
#include "scene_renderer.h"
#include "support/launcher_sandbox.h"
#include "virtual_display.h"
#include "x11_helpers.h"

namespace {

using namespace std::chrono_literals;

constexpr int kChannelTolerance = 8;
constexpr double kMatchingShare = 0.9;
struct Region {
  int left, top, right, bottom;
};
constexpr Region kLogo = {230, 0, 770, 135};

bool Grab(const std::string& display, unsigned long window, const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string id = std::to_string(window);
    execlp("import", "import", "-display", display.c_str(), "-window", id.c_str(), path.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Close(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > kChannelTolerance || d < -kChannelTolerance) return false;
  }
  return true;
}

TEST(Screenshot, RealWindowMatchesTheHeadlessFrameWhereNothingMoves) {
  testsupport::VirtualDisplay display;
  ASSERT_TRUE(display.ok());
  e2e::LauncherSandbox sandbox;
  testsupport::ChildOptions options;
  options.workingDirectory = sandbox.path();
  options.environment["DISPLAY"] = display.name();
  options.environment["SDL_VIDEODRIVER"] = std::nullopt;
  testsupport::ChildProcess launcher({ZANTOLO_LAUNCHER_PATH}, options);
  testsupport::XConnection x(display.name());
  const unsigned long window = x.FindWindow("Zantolo V0.9A", 60s);
  ASSERT_NE(window, 0u);
  std::this_thread::sleep_for(2s);  // a good number of frames in
  const std::string path = sandbox.File("window.png");
  ASSERT_TRUE(Grab(display.name(), window, path));
  launcher.Signal(SIGTERM);
  EXPECT_EQ(launcher.WaitForExit(30s), 0);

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
