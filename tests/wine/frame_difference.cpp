// SPDX-License-Identifier: MIT
#include "frame_difference.h"

#include <algorithm>
#include <cstdlib>

namespace wineframes {
namespace {

// Compares two frames pixel by pixel in one pass that gathers the counts, the largest difference
// and the picture together. A pixel is judged by its worst channel, and the verdict is taken later
// from the gathered counts.
constexpr uint32_t kBeyond = 0xFF0000;
constexpr uint32_t kWithin = 0x006000;

int LargestChannelDifference(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16}) {
    // Both channels become int before the subtraction, as unsigned values would wrap: 0x7D - 0x80
    // must give -3.
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    largest = std::max(largest, std::abs(d));
  }
  return largest;
}

uint32_t Dimmed(uint32_t pixel) {
  // Quarters each channel; the mask drops bits shifted in from the channel above, so 0x80C040
  // becomes 0x203010.
  return (pixel >> 2) & 0x3F3F3F;
}

}  // namespace

bool Agree(const FrameDifference& difference) {
  return difference.pixels > 0 && difference.ShareWithin() >= kRequiredShare;
}

std::optional<FrameDifference> CompareFrames(const shot::Frame& reference, const shot::Frame& other,
                                             int tolerance) {
  if (reference.pixels.empty() || reference.width != other.width ||
      reference.height != other.height || reference.pixels.size() != other.pixels.size()) {
    return std::nullopt;
  }
  FrameDifference result;
  result.pixels = static_cast<long>(reference.pixels.size());
  result.picture = reference;
  for (size_t i = 0; i < reference.pixels.size(); ++i) {
    const int difference = LargestChannelDifference(reference.pixels[i], other.pixels[i]);
    result.largest = std::max(result.largest, difference);
    uint32_t& shown = result.picture.pixels[i];
    if (difference > tolerance) {
      // The old count is zero only at the first such pixel, so later ones leave its position
      // alone. In a frame 10 wide, index 42 gives 2,4.
      if (result.beyondTolerance++ == 0) {
        result.firstBeyondX = static_cast<int>(i % reference.width);
        result.firstBeyondY = static_cast<int>(i / reference.width);
      }
      shown = kBeyond;
    } else {
      shown = difference == 0 ? Dimmed(reference.pixels[i]) : kWithin;
    }
  }
  return result;
}

}  // namespace wineframes
