// SPDX-License-Identifier: MIT
// Frames 1, 2, 100 and 400 of the title scene, drawn with the fixed seed, must match the
// reference pictures exactly. On a mismatch a difference picture is written next to the build.
// The references are made with: ./dev shot --golden tests/golden
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scene_renderer.h"

namespace {

std::string GoldenPath(int frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%04d.png", frame);
  return std::string(ZANTOLO_SOURCE_DIR) + "/tests/golden" + name;
}

// White where the frames differ, the frame dimmed elsewhere.
shot::Frame Difference(const shot::Frame& actual, const shot::Frame& expected, int& differing) {
  shot::Frame diff = actual;
  differing = 0;
  for (size_t i = 0; i < diff.pixels.size(); ++i) {
    if (actual.pixels[i] != expected.pixels[i]) {
      diff.pixels[i] = 0xFFFFFF;
      ++differing;
    } else {
      diff.pixels[i] = (actual.pixels[i] >> 2) & 0x3F3F3F;
    }
  }
  return diff;
}

TEST(GoldenFrames, MatchTheReferencesExactly) {
  shot::SceneRenderer renderer;
  ASSERT_TRUE(renderer.ok());
  for (int number : {1, 2, 100, 400}) {
    renderer.DrawUntil(number);
    const shot::Frame actual = renderer.ReadBackBuffer();
    const shot::Frame expected = shot::LoadPng(GoldenPath(number));
    ASSERT_EQ(expected.width, actual.width) << "missing or wrong reference " << GoldenPath(number);
    ASSERT_EQ(expected.height, actual.height);
    int differing = 0;
    const shot::Frame diff = Difference(actual, expected, differing);
    if (differing != 0) {
      const std::string base =
          std::string(ZANTOLO_BINARY_DIR) + "/golden-" + std::to_string(number);
      shot::SavePng(actual, base + "-actual.png");
      shot::SavePng(diff, base + "-diff.png");
      ADD_FAILURE() << "frame " << number << ": " << differing << " pixels differ; see " << base
                    << "-diff.png";
    }
  }
}

}  // namespace
