// Builds the real title scene on the software device in an offscreen window and draws chosen
// frames of it exactly as the launcher's loop does, with a fixed random seed, so the pictures
// are the same on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shot {

constexpr int kWidth = 1000;
constexpr int kHeight = 504;
constexpr uint32_t kSeed = 20261218;

// One frame as X8R8G8B8 pixels, rows top first.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class SceneRenderer {
 public:
  // Opens the host (on SDL's offscreen driver unless a display was asked for), the window, the
  // engine and the title scene. ok() tells whether it worked.
  explicit SceneRenderer(uint32_t seed = kSeed);
  bool ok() const { return ok_; }

  // Draws the next frame (BeginFrame, DrawTitleScene, EndFrame) without presenting it, so no
  // pacing slows the renderer down and frameTime keeps its start value.
  void DrawNextFrame();
  int framesDrawn() const { return framesDrawn_; }
  // Draws frames until frame `number` (1-based) is the last one drawn.
  void DrawUntil(int number);

  Frame ReadBackBuffer() const;

 private:
  bool ok_ = false;
  int framesDrawn_ = 0;
};

// Writes a frame as a PNG file (through D3DX's PNG encoder). Returns false on failure.
bool SavePng(const Frame& frame, const std::string& path);
// Reads a PNG written by SavePng back; empty frame on failure.
Frame LoadPng(const std::string& path);

}  // namespace shot
