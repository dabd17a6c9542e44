// SPDX-License-Identifier: MIT
// The starfield: creation from the host's random numbers (seeded, so the expected stars can be
// drawn from the same sequence), movement per layer, the wrap rules and what is queued.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/assets.h"
#include "support/engine2d_fixture.h"

namespace engine2dtest {
namespace {

// Drives the starfield through its public calls and then reads the engine's shared state: the star
// list, the field's area and the sprite queue. A test fills the list, either with InitStarfield or
// by placing chosen stars, then calls DrawStarfield, which advances the stars, wraps them and
// queues one sprite for each. The random cases depend on call order, because expected and actual
// values come from one generator that has to be reseeded before each side draws. Several tests
// clear the queue by hand between cases so that indices and sizes refer to the latest draw only.
constexpr int kStrip = 1;
constexpr uint32_t kSeed = 20261218;

// The stars InitStarfield must make from the same random sequence, in the order it draws them.
std::vector<engine::Star> ExpectedStars(int count, int layers, float speedFactor, int width,
                                        int height) {
  // Reseeding restarts the sequence, so this may run after InitStarfield has already used it up.
  // The draws must stay in the order x, y, layer for each star; swapping two of them shifts every
  // later value.
  host::SeedRandom(kSeed);
  std::vector<engine::Star> stars;
  for (int i = 0; i < count; ++i) {
    engine::Star star;
    // The draw is the position itself: the area's left and top are not added, so with a width of
    // 1010 the stars start from 0 rather than from -20.
    star.x = static_cast<float>(host::RandomInt(width));
    star.y = static_cast<float>(host::RandomInt(height));
    star.speed = static_cast<float>(host::RandomInt(layers));
    // Layer 0 would stand still, so it takes the speed factor as its speed. This happens before
    // sorting, which then orders it by the replaced value.
    if (star.speed == 0.0f) star.speed = speedFactor;
    stars.push_back(star);
  }
  // With 7 layers there are only 8 possible speeds, so ties are common. Stars are compared index
  // by index, and an unstable sort could order equal speeds differently.
  std::stable_sort(stars.begin(), stars.end(),
                   [](const engine::Star& a, const engine::Star& b) { return a.speed < b.speed; });
  return stars;
}

void ExpectSameStars(const std::vector<engine::Star>& got, const std::vector<engine::Star>& want) {
  // A fatal check, since the loop indexes both lists by the size of the first. It leaves only this
  // helper; the calling test carries on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
    EXPECT_EQ(got[i].speed, want[i].speed) << i;
  }
}

// Loads the star strip into slot kStrip before each test, so a test can draw at once.
class StarfieldTest : public Engine2dTest {
 protected:
  void SetUp() override {
    Engine2dTest::SetUp();
    const assets::EmbeddedFile strip = assets::StarStrip();
    engine2d::LoadFrameStrip(kStrip, strip.data, strip.size);
  }
  // The launcher's field with the given stars in place of the random ones.
  static void LaunchersFieldWith(const std::vector<engine::Star>& stars) {
    // A count of 0 sets the area and the factor 0.5 without making stars. The stars assigned next
    // keep the order given, and the queue follows that order.
    engine2d::InitStarfield(0, 7, 0.5f, -20, -18, 1010, 504);
    engine::Engine().stars = stars;
  }
  static std::vector<engine::Star>& Stars() { return engine::Engine().stars; }
};

// The strip is 128 wide and 16 high, so square frames of 16 give 128 / 16 = 8 of them, one for
// each speed from 0 to 7.
TEST_F(StarfieldTest, StripFrameSizeIsThePicturesHeight) {
  const engine::FrameStrip& strip = engine::Engine().stripSlots[kStrip];
  EXPECT_NE(strip.sprite, 0u);
  EXPECT_EQ(strip.frameSize, 16);
  EXPECT_EQ(engine2d::SpriteWidth(strip.sprite), 128);
}

TEST_F(StarfieldTest, StarsComeFromTheRandomSequenceSortedStably) {
  host::SeedRandom(kSeed);
  engine2d::InitStarfield(50, 7, 0.5f, -20, -18, 1010, 504);
  // The first argument refers to the engine's own list, already filled, so the reseeding inside
  // ExpectedStars cannot alter it.
  ExpectSameStars(Stars(), ExpectedStars(50, 7, 0.5f, 1010, 504));
  EXPECT_EQ(engine::Engine().starfield.left, -20);
  EXPECT_EQ(engine::Engine().starfield.top, -18);
  EXPECT_EQ(engine::Engine().starfield.width, 1010);
  EXPECT_EQ(engine::Engine().starfield.height, 504);
  EXPECT_EQ(engine::Engine().starfield.speedFactor, 0.5f);
  // This is the screen's width, not the field's: the field is 1010 wide and the value here is
  // 1000.
  EXPECT_EQ(engine::Engine().layerScreenWidth, 1000);
  EXPECT_EQ(engine::Engine().layerScreenHeight, 504);
}

TEST_F(StarfieldTest, LayersAreClampedToOneToTen) {
  // Each pair is the layer count passed in and the one that must take effect, for example 25
  // becomes 10 and -4 becomes 1.
  const struct { int given, used; } cases[] = {{0, 1}, {-4, 1}, {1, 1}, {10, 10}, {25, 10}};
  for (const auto& c : cases) {
    host::SeedRandom(kSeed);
    engine2d::InitStarfield(400, c.given, 0.25f, 0, 0, 100, 100);
    ExpectSameStars(Stars(), ExpectedStars(400, c.used, 0.25f, 100, 100));
    // The list is sorted by speed, so the last star is the fastest. RandomInt includes its upper
    // bound, so 400 draws with this seed reach the top layer itself.
    const float fastest = Stars().back().speed;
    EXPECT_EQ(fastest, static_cast<float>(c.used)) << c.given;
  }
}

TEST_F(StarfieldTest, CountOfZeroOrLessGivesNoStars) {
  // Starts from a filled list, so that the first pass shows the old stars being dropped rather
  // than a list that was empty anyway.
  engine2d::InitStarfield(50, 7, 0.5f, -20, -18, 1010, 504);
  for (const int count : {0, -1, -1000}) {
    engine2d::InitStarfield(count, 7, 0.5f, -20, -18, 1010, 504);
    EXPECT_TRUE(Stars().empty()) << count;
    engine2d::DrawStarfield(kStrip);
    EXPECT_TRUE(Queue().empty());
  }
}

TEST_F(StarfieldTest, EmptyAreaPutsEveryStarAtItsCorner) {
  // A width of 0 and a height of -7 both make the random draw yield 0. The left and top of 5 and 6
  // do not show in the stars' coordinates.
  engine2d::InitStarfield(20, 3, 0.5f, 5, 6, 0, -7);
  ASSERT_EQ(Stars().size(), 20u);
  for (const engine::Star& star : Stars()) {
    EXPECT_EQ(star.x, 0.0f);
    EXPECT_EQ(star.y, 0.0f);
  }
  engine2d::DrawStarfield(kStrip);  // must neither hang nor crash
  EXPECT_EQ(Queue().size(), 20u);
}

TEST_F(StarfieldTest, EachLayerMovesAtItsOwnSpeed) {
  LaunchersFieldWith({{100.0f, 200.0f, 0.5f}, {300.0f, 200.0f, 2.0f}, {500.0f, 200.0f, 7.0f}});
  engine2d::DrawStarfield(kStrip);
  // A step is the star's speed times the factor 0.5: 0.5 gives 0.25, 2 gives 1 and 7 gives 3.5.
  // All are exact in binary, so plain equality works.
  EXPECT_EQ(Stars()[0].x, 100.25f);  // layer 0: a quarter pixel
  EXPECT_EQ(Stars()[1].x, 301.0f);   // layer 2: one pixel
  EXPECT_EQ(Stars()[2].x, 503.5f);
  for (const engine::Star& star : Stars()) EXPECT_EQ(star.y, 200.0f);
  ASSERT_EQ(Queue().size(), 3u);
  // The speed cut to a whole number picks the frame, so 0.5 shows frame 0 and 7 shows the frame
  // whose left edge is 112.
  const int frames[] = {0, 2, 7};
  const float xs[] = {100.0f, 301.0f, 504.0f};  // 503.5 rounds to even
  for (size_t i = 0; i < 3; ++i) {
    const engine::SpriteDraw& star = Queue()[i];
    EXPECT_EQ(star.sprite, engine::Engine().stripSlots[kStrip].sprite);
    EXPECT_EQ(star.x, xs[i]);
    EXPECT_EQ(star.y, 200.0f);
    EXPECT_EQ(star.source.left, frames[i] * 16);
    EXPECT_EQ(star.source.top, 0);
    EXPECT_EQ(star.source.right, frames[i] * 16 + 16);
    EXPECT_EQ(star.source.bottom, 16);
    EXPECT_EQ(star.alpha, 255);
  }
}

// Only the queued position is rounded; the star keeps its fraction, or a step of 0.25 would never
// add up to a visible move.
TEST_F(StarfieldTest, PositionsRoundToNearestWithTiesToEven) {
  LaunchersFieldWith({{10.0f, 20.0f, 1.0f}, {11.0f, 20.0f, 1.0f}, {12.2f, 20.7f, 0.5f}});
  engine2d::DrawStarfield(kStrip);  // x + 0.5, + 0.5, + 0.25
  EXPECT_EQ(Queue()[0].x, 10.0f);   // 10.5
  EXPECT_EQ(Queue()[1].x, 12.0f);   // 11.5
  EXPECT_EQ(Queue()[2].x, 12.0f);   // 12.45
  EXPECT_EQ(Queue()[2].y, 21.0f);
}

TEST_F(StarfieldTest, DirectionTurnsTheDrift) {
  // The drift angle is half the direction in degrees: 180 points straight down, 360 points left
  // and 90 gives the diagonal, cos 45° = 0.7071 on both axes.
  const struct {
    float direction, dx, dy;
  } cases[] = {{0.0f, 1.0f, 0.0f},
               {180.0f, 0.0f, 1.0f},
               {360.0f, -1.0f, 0.0f},
               {-180.0f, 0.0f, -1.0f},
               {90.0f, 0.70710678f, 0.70710678f}};
  for (const auto& c : cases) {
    LaunchersFieldWith({{400.0f, 200.0f, 2.0f}});
    engine2d::SetStarfieldDirection(c.direction);
    EXPECT_EQ(engine::Engine().starfield.direction, c.direction);
    engine2d::DrawStarfield(kStrip);
    EXPECT_NEAR(Stars()[0].x - 400.0f, c.dx, 1e-4f) << c.direction;
    EXPECT_NEAR(Stars()[0].y - 200.0f, c.dy, 1e-4f) << c.direction;
    engine::Engine().drawQueue.clear();
  }
}

// Which coordinate a wrap draws anew from the host's random numbers.
enum class Redrawn { kNone, kX, kY };

struct WrapCase {
  const char* what;
  engine::Star start;
  float direction;
  float x, y;  // expected; the redrawn one is checked against the random sequence instead
  Redrawn redrawn;
};

// A wrap shifts the crossing coordinate by the full width or height, keeping the overshoot, and
// draws the other one anew. For the right edge, 990.5 + 1 = 991.5 exceeds 990 and becomes -18.5.
TEST_F(StarfieldTest, WrapRulesApplyInOrder) {
  // The launcher's area: x from -20 to 990, y from -18 to 486; layer 2 moves one pixel.
  const WrapCase cases[] = {
      {"past the right edge", {990.5f, 100.0f, 2.0f}, 0.0f, 991.5f - 1010.0f, 0, Redrawn::kY},
      {"past the left edge", {-20.5f, 100.0f, 2.0f}, 360.0f, -21.5f + 1010.0f, 0, Redrawn::kY},
      {"past the bottom edge", {100.0f, 486.0f, 2.0f}, 180.0f, 0, 487.0f - 504.0f, Redrawn::kX},
      {"past the top edge", {100.0f, -18.0f, 2.0f}, -180.0f, 0, -19.0f + 504.0f, Redrawn::kX},
      // Two edges at once: the x rules come first, and the y they draw lies inside the area.
      {"past right and bottom",
       {990.5f, 486.5f, 2.0f},
       90.0f,
       990.5f + 0.70710678f - 1010.0f,
       0,
       Redrawn::kY},
      {"past left and top",
       {-19.5f, -17.5f, 2.0f},
       450.0f,
       -19.5f - 0.70710678f + 1010.0f,
       0,
       Redrawn::kY},
      {"inside", {500.0f, 300.0f, 2.0f}, 0.0f, 501.0f, 300.0f, Redrawn::kNone},
  };
  for (const WrapCase& c : cases) {
    LaunchersFieldWith({c.start});
    engine2d::SetStarfieldDirection(c.direction);
    host::SeedRandom(kSeed);
    // Predicts the single draw the wrap will make; its range is that of the redrawn axis. Seeding
    // again below lets the engine draw the same number.
    const int random = host::RandomInt(c.redrawn == Redrawn::kX ? 1010 : 504);
    host::SeedRandom(kSeed);
    engine2d::DrawStarfield(kStrip);
    const engine::Star& star = Stars()[0];
    const float x = c.redrawn == Redrawn::kX ? static_cast<float>(-20 + random) : c.x;
    const float y = c.redrawn == Redrawn::kY ? static_cast<float>(-18 + random) : c.y;
    EXPECT_NEAR(star.x, x, 1e-3f) << c.what;
    EXPECT_NEAR(star.y, y, 1e-3f) << c.what;
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0].x, std::nearbyint(star.x)) << c.what;
    EXPECT_EQ(Queue()[0].y, std::nearbyint(star.y)) << c.what;
    // Leaves the queue empty so the next case finds exactly one entry.
    engine::Engine().drawQueue.clear();
  }
}

TEST_F(StarfieldTest, StarStartingAtOneThousandWrapsInTheFirstFrame) {
  // InitStarfield can place a star here, since it draws x up to 1010 while the right edge lies at
  // 990. After a step of 0.5 it lands at -9.5.
  LaunchersFieldWith({{1000.0f, 100.0f, 1.0f}});
  engine2d::DrawStarfield(kStrip);
  EXPECT_EQ(Stars()[0].x, 1000.5f - 1010.0f);
  EXPECT_GE(Stars()[0].y, -18.0f);
  EXPECT_LE(Stars()[0].y, 486.0f);
}

TEST_F(StarfieldTest, SpeedFactorZeroStopsEveryStar) {
  host::SeedRandom(kSeed);
  // The area starts at 0, 0, so stars drawn from 0 to 1000 and 0 to 500 lie inside it and no wrap
  // can move them.
  engine2d::InitStarfield(200, 7, 0.0f, 0, 0, 1000, 500);
  // Has to be a copy: Stars() returns a reference, and comparing the list with itself would pass
  // whatever moved.
  const std::vector<engine::Star> before = Stars();
  EXPECT_EQ(before.front().speed, 0.0f);  // layer 0 takes the factor itself
  for (int frame = 0; frame < 5; ++frame) engine2d::DrawStarfield(kStrip);
  ExpectSameStars(Stars(), before);
}

TEST_F(StarfieldTest, StripThatFailedToLoadQueuesNothingWhileStarsMove) {
  const uint8_t garbage[] = {'B', 'M', 0, 0, 1, 2, 3};
  // The bytes begin like a bitmap but hold no picture, so the slot ends with sprite 0 and frame
  // size 0.
  engine2d::LoadFrameStrip(2, garbage, sizeof garbage);
  EXPECT_EQ(engine::Engine().stripSlots[2].sprite, 0u);
  EXPECT_EQ(engine::Engine().stripSlots[2].frameSize, 0);
  LaunchersFieldWith({{100.0f, 100.0f, 2.0f}});
  // Movement does not depend on the strip: each call still moves the star by one pixel, from 100
  // to 101 and then 102.
  engine2d::DrawStarfield(2);
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(Stars()[0].x, 101.0f);
  engine2d::DrawStarfield(3);  // an empty slot
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(Stars()[0].x, 102.0f);
}

TEST_F(StarfieldTest, ReloadingAStripFreesTheOldSprite) {
  const engine::Handle old = engine::Engine().stripSlots[kStrip].sprite;
  const assets::EmbeddedFile strip = assets::StarStrip();
  engine2d::LoadFrameStrip(kStrip, strip.data, strip.size);
  // The new sprite gets a different handle, so a stale one finds nothing and reports width 0
  // instead of the new picture's width.
  EXPECT_NE(engine::Engine().stripSlots[kStrip].sprite, old);
  EXPECT_EQ(engine::Engine().sprites.size(), 1u);
  EXPECT_EQ(engine2d::SpriteWidth(old), 0);
}

TEST_F(StarfieldTest, FasterLayersThanFramesShowTheLastFrame) {
  // Four frames of 16 × 16 for seven layers.
  const Bytes bytes = Picture(64, 16, Solid(Argb(255, 10, 20, 250))).Png();
  engine2d::LoadFrameStrip(4, bytes.data(), static_cast<uint32_t>(bytes.size()));
  LaunchersFieldWith({{100.0f, 100.0f, 3.0f}, {200.0f, 100.0f, 7.0f}});
  engine2d::DrawStarfield(4);
  ASSERT_EQ(Queue().size(), 2u);
  // Speed 3 is the last of 64 / 16 = 4 frames, starting at 3 * 16 = 48. Speed 7 is held to that
  // same frame.
  EXPECT_EQ(Queue()[0].source.left, 48);
  EXPECT_EQ(Queue()[1].source.left, 48);
  EXPECT_EQ(Queue()[1].source.right, 64);
}

TEST_F(StarfieldTest, StripSlotsOutsideTheTableAreIgnored) {
  const assets::EmbeddedFile strip = assets::StarStrip();
  const size_t sprites = engine::Engine().sprites.size();
  EXPECT_EQ(engine2d::LoadFrameStrip(100, strip.data, strip.size), 0);
  EXPECT_EQ(engine2d::LoadFrameStrip(-1, strip.data, strip.size), 0);
  EXPECT_EQ(engine::Engine().sprites.size(), sprites);
  LaunchersFieldWith({{100.0f, 100.0f, 2.0f}});
  // Unlike a valid slot with no picture, an index outside the table ends the call before movement,
  // so the star stays at 100.
  EXPECT_EQ(engine2d::DrawStarfield(100), 0);
  EXPECT_EQ(engine2d::DrawStarfield(-1), 0);
  EXPECT_EQ(Stars()[0].x, 100.0f);
  EXPECT_TRUE(Queue().empty());
}

TEST_F(StarfieldTest, StarsAppearOnScreen) {
  LaunchersFieldWith({{400.0f, 200.0f, 7.0f}});
  engine2d::DrawStarfield(kStrip);
  const auto frame = DrawFrame();
  int lit = 0;
  for (int y = 200; y < 216; ++y)
    for (int x = 404; x < 420; ++x) lit += frame.At(x, y) != clearRgb_;
  EXPECT_GT(lit, 0);
  // The columns on either side must stay clear, over rows reaching ten above and below the star.
  for (int y = 190; y < 226; ++y) {
    EXPECT_EQ(frame.At(403, y), clearRgb_);
    EXPECT_EQ(frame.At(420, y), clearRgb_);
  }
}

}  // namespace
}  // namespace engine2dtest
