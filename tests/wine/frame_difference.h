// SPDX-License-Identifier: MIT
// How far one rendering of a frame is from another, channel by channel, with a picture that
// shows where they part.
#pragma once

#include <optional>

#include "scene_renderer.h"

namespace wineframes {

// Two renderings of a frame agree when at least kRequiredShare of the pixels are within
// kTolerance on every channel: the two devices round differently here and there, and a line's
// last pixel may be drawn by one and left out by the other, but a wrong state or texture moves
// far more pixels than that.
constexpr int kTolerance = 2;
constexpr double kRequiredShare = 0.999;

struct FrameDifference {
  long pixels = 0;
  // Pixels with at least one channel further apart than the tolerance.
  long beyondTolerance = 0;
  // The largest difference of any channel of any pixel (0 … 255).
  int largest = 0;
  // Where the first pixel beyond the tolerance is, rows top first; -1 when there is none.
  int firstBeyondX = -1;
  int firstBeyondY = -1;
  // The reference dimmed where the frames agree within the tolerance, dark green where they
  // differ within it, red where they differ beyond it.
  shot::Frame picture;

  double ShareWithin() const {
    return pixels == 0 ? 0.0 : static_cast<double>(pixels - beyondTolerance) / pixels;
  }
};

bool Agree(const FrameDifference& difference);

// nullopt when the frames are empty or of different sizes.
std::optional<FrameDifference> CompareFrames(const shot::Frame& reference, const shot::Frame& other,
                                             int tolerance);

}  // namespace wineframes
