// SPDX-License-Identifier: MIT
// Builds the real title scene in a window (on Linux on the software device in an offscreen
// window, on Windows on the system's Direct3D 9) and draws chosen frames of it exactly as the
// launcher's loop does, with a fixed random seed, so the pictures are the same on every run.
// The frames are read back from the lockable back buffer through the published API.
#pragma once

#include <cstdint>
#include <string>

#include "testbed/launcher_window.h"
#include "testbed/pixels.h"

namespace shot {

constexpr int kWidth = testbed::kWidth;
constexpr int kHeight = testbed::kHeight;
constexpr uint32_t kSeed = 20261218;

// One frame as X8R8G8B8 pixels, rows top first, the unused top byte dropped.
using Frame = testbed::Pixels;

class SceneRenderer {
 public:
  // Opens the host (on SDL's offscreen driver unless a display was asked for), the window, the
  // engine and the title scene. ok() tells whether it worked. An immediate renderer's Present
  // does not wait for the next refresh.
  explicit SceneRenderer(uint32_t seed = kSeed, bool immediate = false);
  bool ok() const { return ok_; }

  // Draws the next frame (BeginFrame, DrawTitleScene, EndFrame) without presenting it, so no
  // pacing slows the renderer down and frameTime keeps its start value.
  void DrawNextFrame();
  int framesDrawn() const { return framesDrawn_; }
  // Draws frames until frame `number` (1-based) is the last one drawn.
  void DrawUntil(int number);

  // Presents the frame drawn last to the window, as the device's Present does (the engine's
  // clock is left alone); false when the presentation failed.
  bool Present() const;

  // Brings the device back as the launcher does after a lost Present (engine::RecoverDevice);
  // false when its Reset failed.
  bool RecoverDevice();

  Frame ReadBackBuffer() const;

 private:
  bool ok_ = false;
  int framesDrawn_ = 0;
};

// Writes a frame as an RGB PNG file: compressed through SDL2_image on Linux, stored without
// compression on Windows. Returns false on failure.
bool SavePng(const Frame& frame, const std::string& path);
// Reads a PNG back (Linux only: the tests compare with it); empty frame on failure.
Frame LoadPng(const std::string& path);

}  // namespace shot
