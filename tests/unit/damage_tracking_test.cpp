// SPDX-License-Identifier: MIT
// Redrawing only what changed must give every frame exactly the pixels of drawing it whole: the
// title scene for a thousand frames, two processes from one start (one redrawing what changed,
// one drawing everything), compared pixel for pixel.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "scene_renderer.h"
#include "soft/soft_device.h"
#include "whole_io.h"

namespace {

constexpr int kFrames = 1000;

using testsupport::ReadAll;
using testsupport::WriteAll;

// Draws and presents the next frame and reads back what the device holds.
shot::Frame NextFrame(shot::SceneRenderer& renderer) {
  renderer.DrawNextFrame();
  if (!renderer.Present()) return {};
  return renderer.ReadBackBuffer();
}

TEST(DamageTracking, TitleSceneFramesEqualDrawingThemWhole) {
  shot::SceneRenderer renderer(shot::kSeed, /*immediate=*/true);
  ASSERT_TRUE(renderer.ok());
  IDirect3DDevice9* device = engine::Engine().device;
  ASSERT_TRUE(soft::DamageTracking(device));
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The same scene from the same state, drawn whole every frame.
    close(pipe_fds[0]);
    soft::SetDamageTracking(device, false);
    for (int frame = 1; frame <= kFrames; ++frame) {
      const shot::Frame whole = NextFrame(renderer);
      if (whole.pixels.size() != static_cast<size_t>(shot::kWidth) * shot::kHeight ||
          !WriteAll(pipe_fds[1], whole.pixels.data(), whole.pixels.size() * sizeof(uint32_t))) {
        _exit(1);
      }
    }
    _exit(0);
  }
  close(pipe_fds[1]);
  std::vector<uint32_t> expected(static_cast<size_t>(shot::kWidth) * shot::kHeight);
  int differing = 0, firstDiffering = 0, redrawnLess = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    const shot::Frame tracked = NextFrame(renderer);
    ASSERT_EQ(tracked.pixels.size(), expected.size()) << "frame " << frame;
    ASSERT_TRUE(ReadAll(pipe_fds[0], expected.data(), expected.size() * sizeof(uint32_t)))
        << "frame " << frame;
    if (tracked.pixels != expected) {
      if (differing++ == 0) firstDiffering = frame;
    }
    redrawnLess += soft::RedrawnArea(device) < static_cast<int64_t>(expected.size());
  }
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(differing, 0) << "the first of them: frame " << firstDiffering;
  // Tracking did track: most frames were not drawn whole.
  EXPECT_GT(redrawnLess, kFrames / 2);
}

}  // namespace
