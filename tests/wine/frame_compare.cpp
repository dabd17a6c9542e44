// SPDX-License-Identifier: MIT
// frame_compare REFERENCE.png OTHER.png DIFFERENCE.png
// Compares two renderings of one frame: prints the share of pixels within ±2 per channel and the
// largest difference, writes the difference picture, and fails (exit 1) when fewer than 99.9 %
// of the pixels agree. Exit 2: a picture could not be read, or the sizes differ.
#include <cstdio>
#include <string>

#include "frame_difference.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: frame_compare REFERENCE.png OTHER.png DIFFERENCE.png\n");
    return 2;
  }
  const shot::Frame reference = shot::LoadPng(argv[1]);
  const shot::Frame other = shot::LoadPng(argv[2]);
  const auto difference = wineframes::CompareFrames(reference, other, wineframes::kTolerance);
  if (!difference) {
    std::fprintf(stderr, "frame_compare: cannot compare %s (%dx%d) with %s (%dx%d)\n", argv[1],
                 reference.width, reference.height, argv[2], other.width, other.height);
    return 2;
  }
  const bool saved = shot::SavePng(difference->picture, argv[3]);
  const double share = difference->ShareWithin();
  std::printf("%s: %.4f %% of %ld pixels within ±%d per channel (%ld beyond", argv[2],
              100.0 * share, difference->pixels, wineframes::kTolerance,
              difference->beyondTolerance);
  if (difference->beyondTolerance > 0)
    std::printf(", the first at %d,%d", difference->firstBeyondX, difference->firstBeyondY);
  std::printf("), largest difference %d", difference->largest);
  if (saved) std::printf("; difference picture %s", argv[3]);
  std::printf("\n");
  if (!saved) std::fprintf(stderr, "frame_compare: cannot write %s\n", argv[3]);
  return wineframes::Agree(*difference) && saved ? 0 : 1;
}
