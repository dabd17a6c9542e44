// SPDX-License-Identifier: MIT
// The library-free PNG writer of the Windows shot tool, read back by a real decoder (SDL2_image,
// which checks every chunk's CRC and the zlib stream's checksum).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "scene_renderer.h"
#include "stored_png.h"

namespace {

shot::Frame Pattern(int width, int height) {
  shot::Frame frame;
  frame.width = width;
  frame.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      frame.pixels.push_back(static_cast<uint32_t>(x * 7 % 256) << 16 |
                             static_cast<uint32_t>(y * 13 % 256) << 8 |
                             static_cast<uint32_t>((x ^ y) % 256) | 0xAB000000u);
  return frame;
}

shot::Frame RoundTrip(const shot::Frame& frame) {
  const std::vector<uint8_t> png = shot::EncodeStoredPng(frame);
  const std::string path = testing::TempDir() + "stored-" + std::to_string(frame.width) + "x" +
                           std::to_string(frame.height) + ".png";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  shot::Frame back = shot::LoadPng(path);
  std::remove(path.c_str());
  return back;
}

TEST(StoredPng, DecodesToTheSameColoursWithoutTheUnusedByte) {
  // One stored block, several blocks (the launcher's frame), a single pixel.
  for (auto [width, height] : {std::pair{5, 3}, std::pair{1000, 504}, std::pair{1, 1}}) {
    const shot::Frame frame = Pattern(width, height);
    const shot::Frame back = RoundTrip(frame);
    ASSERT_EQ(back.width, width);
    ASSERT_EQ(back.height, height);
    for (size_t i = 0; i < frame.pixels.size(); ++i)
      ASSERT_EQ(back.pixels[i], frame.pixels[i] & 0x00FFFFFFu)
          << width << "x" << height << " " << i;
  }
}

TEST(StoredPng, AnEmptyFrameGivesNoFile) {
  EXPECT_TRUE(shot::EncodeStoredPng(shot::Frame{}).empty());
}

}  // namespace
