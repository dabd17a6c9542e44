// SPDX-License-Identifier: MIT
// The comparison that judges Wine's frames: the tolerance is a bound, not a guess, and every
// pixel beyond it counts and shows.
#include <gtest/gtest.h>

#include "frame_difference.h"

namespace {

using wineframes::CompareFrames;

// Builds frames of a single colour, alters chosen pixels in a copy and checks what the comparison
// reports: counts, largest difference, first position and picture colours. Two parameterised
// suites cover the limits, one for the tolerance on a channel and one for the share of pixels that
// must agree. The remaining tests cover equal frames, the ignored top byte and frames that cannot
// be compared.
shot::Frame Filled(int width, int height, uint32_t pixel) {
  shot::Frame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.assign(static_cast<size_t>(width) * height, pixel);
  return frame;
}

TEST(FrameDifference, EqualFramesAgreeEverywhereAndShowTheReferenceDimmed) {
  const shot::Frame frame = Filled(4, 2, 0x80C040);
  const auto difference = CompareFrames(frame, frame, 2);
  ASSERT_TRUE(difference.has_value());
  EXPECT_EQ(difference->pixels, 8);
  EXPECT_EQ(difference->beyondTolerance, 0);
  EXPECT_EQ(difference->largest, 0);
  EXPECT_DOUBLE_EQ(difference->ShareWithin(), 1.0);
  // Each channel is a quarter of the reference's: 0x80 gives 0x20, 0xC0 gives 0x30 and 0x40 gives
  // 0x10.
  EXPECT_EQ(difference->picture.At(3, 1), 0x203010u);
}

struct ChannelCase {
  const char* name;
  uint32_t other;
  bool beyond;
  int largest;
};

class FrameDifferenceChannels : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(FrameDifferenceChannels, EachChannelCountsOnItsOwnInBothDirections) {
  const shot::Frame reference = Filled(10, 10, 0x808080);
  shot::Frame other = reference;
  // Index 42 in rows of 10 is column 2, row 4, the position expected below.
  other.pixels[42] = GetParam().other;
  const auto difference = CompareFrames(reference, other, 2);
  ASSERT_TRUE(difference.has_value());
  EXPECT_EQ(difference->largest, GetParam().largest);
  EXPECT_EQ(difference->beyondTolerance, GetParam().beyond ? 1 : 0);
  // One pixel of 100 beyond the tolerance leaves 99 within it.
  EXPECT_DOUBLE_EQ(difference->ShareWithin(), GetParam().beyond ? 0.99 : 1.0);
  EXPECT_EQ(difference->picture.At(2, 4), GetParam().beyond ? 0xFF0000u : 0x006000u);
  // The unchanged neighbour is dimmed, which shows that the marking stays on the altered pixel.
  EXPECT_EQ(difference->picture.At(3, 4), 0x202020u);
  EXPECT_EQ(difference->firstBeyondX, GetParam().beyond ? 2 : -1);
  EXPECT_EQ(difference->firstBeyondY, GetParam().beyond ? 4 : -1);
}

// Two steps either way stay within the tolerance and three go beyond it. AllWithin moves the
// channels by 1, 1 and 2, four in total, and still passes because channels are not added up.
INSTANTIATE_TEST_SUITE_P(Channels, FrameDifferenceChannels,
                         ::testing::Values(ChannelCase{"BlueUpTwo", 0x808082, false, 2},
                                           ChannelCase{"GreenDownTwo", 0x807E80, false, 2},
                                           ChannelCase{"RedUpThree", 0x838080, true, 3},
                                           ChannelCase{"BlueDownThree", 0x80807D, true, 3},
                                           ChannelCase{"GreenFarOff", 0x80FF80, true, 127},
                                           ChannelCase{"AllWithin", 0x7F8182, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameDifference, TheUnusedTopByteIsNoDifference) {
  const shot::Frame reference = Filled(2, 2, 0x00102030);
  const shot::Frame other = Filled(2, 2, 0xFF102030);
  // With a tolerance of 0 a difference in any compared channel would count, so only the mask on
  // the top byte keeps the result at zero.
  const auto difference = CompareFrames(reference, other, 0);
  ASSERT_TRUE(difference.has_value());
  EXPECT_EQ(difference->largest, 0);
}

// 10,000 pixels: 10 beyond the tolerance is 99.9 % within, the least that agrees; 11 is not.
struct VerdictCase {
  const char* name;
  int beyond;
  bool agree;
};

class FrameDifferenceVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(FrameDifferenceVerdict, AtLeastNineHundredNinetyNineInAThousandPixelsWithinTheTolerance) {
  const shot::Frame reference = Filled(100, 100, 0x404040);
  shot::Frame other = reference;
  // Steps of 97 give each i a pixel of its own and stay inside the frame: the largest case ends at
  // 99 × 97 = 9603 of 10,000. Adding 3 to 0x404040 changes only the lowest channel, to 0x43, one
  // past the tolerance.
  for (int i = 0; i < GetParam().beyond; ++i)
    other.pixels[static_cast<size_t>(i) * 97] = 0x404040 + wineframes::kTolerance + 1;
  const auto difference = CompareFrames(reference, other, wineframes::kTolerance);
  ASSERT_TRUE(difference.has_value());
  EXPECT_EQ(difference->beyondTolerance, GetParam().beyond);
  EXPECT_EQ(wineframes::Agree(*difference), GetParam().agree);
}

// Ten pixels beyond leave a share of 0.999, which meets the limit exactly; eleven leave 0.9989.
INSTANTIATE_TEST_SUITE_P(Boundary, FrameDifferenceVerdict,
                         ::testing::Values(VerdictCase{"NoneBeyond", 0, true},
                                           VerdictCase{"TenBeyond", 10, true},
                                           VerdictCase{"ElevenBeyond", 11, false},
                                           VerdictCase{"OneInAHundredBeyond", 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameDifference, FramesOfOtherSizesOrNoneCannotBeCompared) {
  // Both frames hold 8 pixels, so the refusal must come from their shape and not from the pixel
  // count.
  EXPECT_FALSE(CompareFrames(Filled(4, 2, 0), Filled(2, 4, 0), 2).has_value());
  // Two empty frames match in size but are refused all the same, as there is nothing to judge.
  EXPECT_FALSE(CompareFrames(shot::Frame{}, shot::Frame{}, 2).has_value());
}

}  // namespace
