// SPDX-License-Identifier: MIT
// The damage map's rectangles: over random marks, they must cover exactly the damaged tiles,
// each pixel once (a pixel in two rectangles would be blended twice), and RectsUnder must name
// exactly the rectangles that share a pixel with the bounds asked about.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "soft/damage_map.h"

namespace {

using soft::DamageMap;
using soft::Rect;

// A buffer whose width and height are not whole tiles, so that the last column and row of
// tiles are cut.
constexpr int kWidth = 203;
constexpr int kHeight = 101;

int Uniform(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

Rect RandomRect(std::mt19937& random) {
  const int left = Uniform(random, -20, kWidth), top = Uniform(random, -20, kHeight);
  return Rect{left, top, left + Uniform(random, 1, 60), top + Uniform(random, 1, 40)};
}

bool Inside(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Whether the tile holding pixel (x, y) shares a pixel with any marked rectangle (clipped to
// the buffer).
bool TileMarked(const std::vector<Rect>& marks, int x, int y) {
  const Rect tile{x / DamageMap::kTileWidth * DamageMap::kTileWidth,
                  y / DamageMap::kTileHeight * DamageMap::kTileHeight,
                  (x / DamageMap::kTileWidth + 1) * DamageMap::kTileWidth,
                  (y / DamageMap::kTileHeight + 1) * DamageMap::kTileHeight};
  return std::any_of(marks.begin(), marks.end(), [&](const Rect& m) {
    const Rect inside = soft::Intersect(m, Rect{0, 0, kWidth, kHeight});
    return !soft::Intersect(inside, tile).Empty();
  });
}

TEST(DamageMap, RectanglesCoverTheDamagedTilesOnceAndAreFoundUnderBounds) {
  std::mt19937 random(20270102);
  for (int round = 0; round < 300; ++round) {
    DamageMap map;
    map.Reset(kWidth, kHeight);
    std::vector<Rect> marks(Uniform(random, 0, 25));
    for (Rect& mark : marks) {
      mark = RandomRect(random);
      map.Mark(mark);
    }
    const std::vector<Rect> rects = map.Rects();
    int64_t area = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const auto holding = std::count_if(rects.begin(), rects.end(),
                                           [&](const Rect& r) { return Inside(r, x, y); });
        ASSERT_EQ(holding, TileMarked(marks, x, y) ? 1 : 0)
            << "round " << round << ", pixel " << x << "," << y;
        area += holding;
      }
    }
    EXPECT_EQ(map.Area(), area);

    std::vector<uint32_t> ids;
    for (int ask = 0; ask < 10; ++ask) {
      const Rect bounds = RandomRect(random);
      map.RectsUnder(bounds, ids);
      std::vector<uint32_t> expected;
      for (uint32_t id = 0; id < rects.size(); ++id)
        if (!soft::Intersect(rects[id], bounds).Empty()) expected.push_back(id);
      std::sort(ids.begin(), ids.end());
      ASSERT_EQ(ids, expected) << "round " << round;
    }
  }
}

}  // namespace
