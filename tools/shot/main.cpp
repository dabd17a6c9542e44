// SPDX-License-Identifier: MIT
// shot OUTPUT_DIR [--golden GOLDEN_DIR]
// shot --recovered DIR
// Renders the title scene headless with a fixed seed: the README's screenshot, a strip of
// frames for the animated preview, and on request the golden frames of the tests. --recovered
// draws instead a few frames after the device has been recovered as a lost one is (at frame 50):
// the cube solid, lit and textured from then on, the rest of the scene as before.
#include <cstdio>
#include <string>
#include <vector>

#include "scene_renderer.h"

namespace {

constexpr int kScreenshotFrame = 400;
constexpr int kPreviewFirst = kScreenshotFrame + 1;
constexpr int kPreviewFrames = 90;
constexpr int kPreviewStep = 2;
const std::vector<int> kGoldenFrames = {1, 2, 100, 400};
constexpr int kRecoveryFrame = 50;
const std::vector<int> kRecoveredFrames = {51, 52, 100, 400};

std::string FrameName(const std::string& dir, const char* prefix, int number) {
  char name[64];
  std::snprintf(name, sizeof name, "/%s-%04d.png", prefix, number);
  return dir + name;
}

bool Save(const shot::SceneRenderer& renderer, const std::string& path) {
  if (shot::SavePng(renderer.ReadBackBuffer(), path)) return true;
  std::fprintf(stderr, "shot: cannot write %s\n", path.c_str());
  return false;
}

bool SaveRecoveredFrames(shot::SceneRenderer& renderer, const std::string& dir) {
  renderer.DrawUntil(kRecoveryFrame);
  if (!renderer.RecoverDevice()) {
    std::fprintf(stderr, "shot: the device could not be reset\n");
    return false;
  }
  bool ok = true;
  for (int frame : kRecoveredFrames) {
    renderer.DrawUntil(frame);
    ok &= Save(renderer, FrameName(dir, "recovered", frame));
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::string(argv[1]) == "--recovered" && argc != 3)) {
    std::fprintf(stderr, "usage: shot OUTPUT_DIR [--golden GOLDEN_DIR] | shot --recovered DIR\n");
    return 2;
  }
  const bool recovered = std::string(argv[1]) == "--recovered";
  const std::string output = recovered ? argv[2] : argv[1];
  const std::string golden = argc >= 4 && std::string(argv[2]) == "--golden" ? argv[3] : "";

  shot::SceneRenderer renderer;
  if (!renderer.ok()) {
    std::fprintf(stderr, "shot: the title scene could not be built\n");
    return 1;
  }
  if (recovered) return SaveRecoveredFrames(renderer, output) ? 0 : 1;
  bool ok = true;
  for (int frame : kGoldenFrames) {
    renderer.DrawUntil(frame);
    if (!golden.empty()) ok &= Save(renderer, FrameName(golden, "frame", frame));
  }
  renderer.DrawUntil(kScreenshotFrame);
  ok &= Save(renderer, output + "/screenshot.png");
  for (int i = 0; i < kPreviewFrames; ++i) {
    renderer.DrawUntil(kPreviewFirst + i * kPreviewStep);
    ok &= Save(renderer, FrameName(output, "preview", i));
  }
  return ok ? 0 : 1;
}
