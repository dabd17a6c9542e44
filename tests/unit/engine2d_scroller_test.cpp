// SPDX-License-Identifier: MIT
// The scroller with the launcher's glyph sheet and message: its arithmetic read from the draw
// queue, its clipping, its wave and its slots.
#include <cmath>
#include <string>

#include "assets/assets.h"
#include "assets/texts.h"
#include "support/engine2d_fixture.h"

namespace engine2dtest {
namespace {

constexpr int kFont = 0;
constexpr int kText = 0;
constexpr int kScroller = 0;

// Source x and y of the launcher's glyph of a character on the 320 × 48 sheet.
struct Cell {
  int x, y;
};
// Works the cell out independently of the engine: 'Z' is 90 - 32 = 58, so column 18 of row 2, at
// 288, 32. It does not fold lower case, so callers pass the character as it is shown.
Cell CellOf(char c) {
  const int g = c - 32;
  return {(g % 20) * 16, (g / 20) * 16};
}

// Gives each test a loaded glyph sheet in font slot 0. Being the first sprite loaded, the sheet is
// also sprites[0], which the zoom tests read directly. A failed load is fatal in SetUp, so the
// test body is then skipped.
class ScrollerTest : public Engine2dTest {
 protected:
  void SetUp() override {
    Engine2dTest::SetUp();
    const assets::EmbeddedFile sheet = assets::FontSheet();
    font_ = engine2d::LoadFontFromMemory(kFont, sheet.data, sheet.size);
    ASSERT_NE(font_, 0u);
  }

  // The title scene's scroller.
  void BuildLaunchersScroller() {
    // The text has to be set before InitScroller, which takes the line's length from the text slot
    // at that moment and does not follow later changes.
    engine2d::SetScrollText(kText, assets::kScrollMessage);
    engine2d::InitScroller(kScroller, kText, kFont, 470, 0, 1010);
    engine2d::SetScrollerWave(kScroller, 3, 0, 20, 10.0f);
    engine2d::SetScrollSpeed(kScroller, 1);
  }

  // A plain line from x 100 to x 300 at y 50 showing text.
  void BuildPlainLine(const std::string& text, int left = 100, int right = 300) {
    engine2d::SetScrollText(kText, text);
    engine2d::InitScroller(kScroller, kText, kFont, 50, left, right);
  }

  static engine::Scroller& Line() { return engine::Engine().scrollerSlots[kScroller]; }
  // Drawing appends to the queue, so a test that looks at a second call empties it first. Slots
  // and sprites keep their state.
  static void ClearQueue() { engine::Engine().drawQueue.clear(); }

  engine::Handle font_ = 0;
};

TEST_F(ScrollerTest, LaunchersMessageIsFourHundredEightySixLong) {
  BuildLaunchersScroller();
  // SetScrollText adds a space to the end of the message, and the 486 includes it.
  EXPECT_EQ(engine::Engine().textSlots[kText].size(), 486u);
  EXPECT_EQ(engine::Engine().textSlots[kText].back(), ' ');
  const engine::Scroller& line = Line();
  EXPECT_EQ(line.length, 486);
  // The index counts characters from 1, while the offset is the text's distance from the line's
  // left end. It starts at the full width, 1010 - 0, so the text enters from the right.
  EXPECT_EQ(line.index, 1);
  EXPECT_EQ(line.offset, 1010);
  EXPECT_EQ(line.width, 1010);
  EXPECT_EQ(line.left, 0);
  EXPECT_EQ(line.y, 470);
  EXPECT_EQ(line.speed, 1);
  EXPECT_EQ(line.fontSprite, font_);
  EXPECT_EQ(line.waveOn, 1);
  EXPECT_EQ(line.amplitude, 20);
  EXPECT_EQ(line.zoomMode, 0);
  EXPECT_EQ(line.phaseStep, 10.0f);
  EXPECT_EQ(engine::Engine().layerScreenWidth, 1000);
  EXPECT_EQ(engine::Engine().layerScreenHeight, 504);
}

TEST_F(ScrollerTest, FirstFrameQueuesOneColumnBeyondTheScreen) {
  BuildLaunchersScroller();
  engine2d::DrawScroller(kScroller);
  // DrawScroller moves the line and steps the phase before it queues anything, so the first frame
  // already shows offset 1009 and phase 10.
  EXPECT_EQ(Line().offset, 1009);
  EXPECT_EQ(Line().phase, 10.0f);
  // The waving line stops only after queueing a column beyond the 1000 pixel screen. Starting at
  // 1009, its very first column is already that one.
  ASSERT_EQ(Queue().size(), 1u);
  const engine::SpriteDraw& column = Queue()[0];
  const Cell z = CellOf('Z');
  EXPECT_EQ(column.sprite, font_);
  EXPECT_EQ(column.x, 1009.0f);
  // sin((1009 + 10) × π / 360) × 20 ≈ 10.15
  EXPECT_EQ(column.y, 480.0f);
  EXPECT_EQ(column.source.left, z.x);
  EXPECT_EQ(column.source.top, z.y);
  EXPECT_EQ(column.source.right, z.x + 1);
  EXPECT_EQ(column.source.bottom, z.y + 16);
  EXPECT_EQ(column.alpha, 255);
}

TEST_F(ScrollerTest, WaveLiftsEveryColumnBySine) {
  BuildLaunchersScroller();
  Line().offset = 101;  // the line starts at x 100 this frame
  engine2d::DrawScroller(kScroller);
  // From x 100 to the first column beyond 1000: 902 columns.
  ASSERT_EQ(Queue().size(), 902u);
  const std::string_view text = assets::kScrollMessage;
  for (size_t k = 0; k < Queue().size(); ++k) {
    const engine::SpriteDraw& column = Queue()[k];
    // Column k sits at x 100 + k and shows column k % 16 of character k / 16. This holds only
    // while each character shown is on the sheet, because one that is not queues no columns and
    // would shift the indices.
    const int x = 100 + static_cast<int>(k);
    const float lift = std::sin((static_cast<float>(x) + 10.0f) * 3.1415927f / 360.0f) * 20.0f;
    ASSERT_EQ(column.x, static_cast<float>(x));
    // The lift is rounded to a whole pixel before it is added, with ties to even, so adding the
    // raw sine would not match.
    ASSERT_EQ(column.y, 470.0f + std::nearbyint(lift)) << x;
    const Cell cell = CellOf(text[k / 16]);
    ASSERT_EQ(column.source.left, cell.x + static_cast<int>(k % 16));
    ASSERT_EQ(column.source.right - column.source.left, 1);
  }
  EXPECT_EQ(Queue().back().x, 1001.0f);
}

// A character leaves only once the offset drops below -16. From -15 one step gives -16, which
// still holds it; the next gives -17, so 16 is added back, making -1, and the index moves on.
TEST_F(ScrollerTest, OffsetMinusSixteenStillHoldsTheFirstCharacter) {
  BuildLaunchersScroller();
  Line().offset = -15;
  Line().index = 5;
  engine2d::DrawScroller(kScroller);
  EXPECT_EQ(Line().offset, -16);
  EXPECT_EQ(Line().index, 5);
  engine2d::DrawScroller(kScroller);
  EXPECT_EQ(Line().offset, -1);
  EXPECT_EQ(Line().index, 6);
}

TEST_F(ScrollerTest, RestartsWhenIndexWouldPassTheLength) {
  BuildLaunchersScroller();
  // The step to -17 would raise the index to 487, past the length of 486, so the line starts over
  // at index 1. It restarts at 994, one cell short of the width of 1010, and the phase counts
  // again from zero.
  Line().offset = -16;
  Line().index = 486;
  Line().phase = 1234.0f;
  engine2d::DrawScroller(kScroller);
  EXPECT_EQ(Line().index, 1);
  EXPECT_EQ(Line().offset, 994);
  EXPECT_EQ(Line().phase, 10.0f);
  ASSERT_FALSE(Queue().empty());
  EXPECT_EQ(Queue()[0].x, 994.0f);
  // The last character still shows while the index is 486.
  ClearQueue();
  Line().offset = -15;
  Line().index = 486;
  engine2d::DrawScroller(kScroller);
  EXPECT_EQ(Line().index, 486);
  // The waving line does not clip at its left end: the columns at x -16 to -1 are queued although
  // none can be seen.
  EXPECT_EQ(Queue().size(), 16u);  // one character of 16 columns, all left of the screen edge
}

TEST_F(ScrollerTest, LineHoldsSixtyFourCharacters) {
  engine2d::SetScrollText(kText, assets::kScrollMessage);
  engine2d::InitScroller(kScroller, kText, kFont, 470, 0, 1010);
  Line().offset = 1;  // the plain line starts at x 0 this frame
  engine2d::DrawScroller(kScroller);
  ASSERT_EQ(Queue().size(), 64u);
  // The 64th cell starts at 63 × 16 = 1008, and the right end at 1010 leaves 2 of its columns.
  // Another cell would start at 1024, beyond the line.
  EXPECT_EQ(Queue()[63].x, 1008.0f);
  EXPECT_EQ(Queue()[63].source.right - Queue()[63].source.left, 2);
  for (size_t i = 0; i < 63; ++i) EXPECT_EQ(Queue()[i].source.right - Queue()[i].source.left, 16);
}

// cellX is where the character would start unclipped. fromOffset counts the glyph columns dropped
// on the left and width those that remain; the last three fields are not read when nothing is
// queued.
struct ClipCase {
  const char* what;
  int cellX;
  bool queued;
  int drawX, fromOffset, width;
};

TEST_F(ScrollerTest, PlainLineClipsWholeCellsToTheLine) {
  // Both limits are inclusive, so a cell that just touches an end is still queued with width 0: at
  // 84 all 16 columns are cut, at 300 none fit. One pixel further right, at 301, there is no
  // request.
  const ClipCase cases[] = {
      {"inside", 150, true, 150, 0, 16},
      {"touching the left end", 100, true, 100, 0, 16},
      {"half across the left end", 92, true, 100, 8, 8},
      {"wholly left, at offset -16", 84, true, 100, 16, 0},
      {"ending at the right end", 284, true, 284, 0, 16},
      {"across the right end", 290, true, 290, 0, 10},
      {"starting at the right end", 300, true, 300, 0, 0},
      {"starting beyond the right end", 301, false, 0, 0, 0},
  };
  BuildPlainLine("A");
  const Cell a = CellOf('A');
  for (const ClipCase& c : cases) {
    ClearQueue();
    // Calling QueueTextLine directly gives the start position outright, so neither the offset nor
    // the speed has a part in the clipping.
    engine2d::QueueTextLine(Line(), c.cellX, 50, "A");
    ASSERT_EQ(Queue().size(), c.queued ? 1u : 0u) << c.what;
    if (!c.queued) continue;
    const engine::SpriteDraw& cell = Queue()[0];
    EXPECT_EQ(cell.x, static_cast<float>(c.drawX)) << c.what;
    EXPECT_EQ(cell.y, 50.0f) << c.what;
    EXPECT_EQ(cell.source.left, a.x + c.fromOffset) << c.what;
    EXPECT_EQ(cell.source.right - cell.source.left, c.width) << c.what;
    EXPECT_EQ(cell.source.top, a.y) << c.what;
    EXPECT_EQ(cell.source.bottom, a.y + 16) << c.what;
  }
}

TEST_F(ScrollerTest, FirstCharacterBeyondTheRightEndEndsTheLine) {
  BuildPlainLine("ABCDE");
  engine2d::QueueTextLine(Line(), 268, 50, "ABCDE");
  // A and B whole, C at the right end with width 0, D at 316 ends the line.
  ASSERT_EQ(Queue().size(), 3u);
  EXPECT_EQ(Queue()[0].source.right - Queue()[0].source.left, 16);
  EXPECT_EQ(Queue()[1].x, 284.0f);
  EXPECT_EQ(Queue()[1].source.right - Queue()[1].source.left, 16);
  EXPECT_EQ(Queue()[2].x, 300.0f);
  EXPECT_EQ(Queue()[2].source.right - Queue()[2].source.left, 0);
}

TEST_F(ScrollerTest, LineNarrowerThanACellIsCutOnBothSides) {
  BuildPlainLine("A", 100, 110);
  engine2d::QueueTextLine(Line(), 95, 50, "A");
  ASSERT_EQ(Queue().size(), 1u);
  EXPECT_EQ(Queue()[0].x, 100.0f);
  EXPECT_EQ(Queue()[0].source.left, CellOf('A').x + 5);
  // The cell covers x 95 to 110. The left end takes 5 columns and the right end at 110 takes one
  // more, leaving 10. Cutting only one side would give 11 or 15.
  EXPECT_EQ(Queue()[0].source.right - Queue()[0].source.left, 10);
}

TEST_F(ScrollerTest, FastLineLeavesCellsBehindWithoutQueueingThem) {
  BuildPlainLine("ABCDEFGHIJ");
  engine2d::SetScrollSpeed(kScroller, 40);
  Line().offset = -10;
  engine2d::DrawScroller(kScroller);
  // -50 → one character leaves: offset -34, index 2; the line starts at x 66, so B (66) and
  // C (82) lie wholly left of its left end.
  EXPECT_EQ(Line().offset, -34);
  EXPECT_EQ(Line().index, 2);
  for (const engine::SpriteDraw& cell : Queue()) {
    EXPECT_GE(cell.x, 100.0f);
    // Clipping C at x 82 would cut 18 of its 16 columns and leave a width of -2, which is why such
    // cells must be skipped and not queued.
    EXPECT_GE(cell.source.right - cell.source.left, 0);
  }
  ASSERT_EQ(Queue().size(), 8u);  // D cut to 14, E … J and the space whole
  // D starts at 66 + 2 × 16 = 98, two pixels left of the line, so its source starts two columns
  // in.
  EXPECT_EQ(Queue()[0].source.left, CellOf('D').x + 2);
}

TEST_F(ScrollerTest, TextStartsAtTheRightEndOfALineAwayFromTheLeftEdge) {
  BuildPlainLine("AB");
  // The offset is relative to the left end: 300 - 100 = 200. After one step the text starts at 100
  // + 199 = 299, leaving room for a single column before the right end.
  EXPECT_EQ(Line().offset, 200);
  engine2d::DrawScroller(kScroller);
  ASSERT_EQ(Queue().size(), 1u);
  EXPECT_EQ(Queue()[0].x, 299.0f);
  EXPECT_EQ(Queue()[0].source.right - Queue()[0].source.left, 1);
}

TEST_F(ScrollerTest, SpeedDropsItsSign) {
  BuildPlainLine("AB");
  engine2d::SetScrollSpeed(kScroller, -3);
  // The speed is stored without its sign, so a negative value cannot make the text run to the
  // right.
  EXPECT_EQ(Line().speed, 3);
  engine2d::DrawScroller(kScroller);
  EXPECT_EQ(Line().offset, 200 - 3);
}

TEST_F(ScrollerTest, AmplitudeZeroGivesThePlainLine) {
  BuildPlainLine("AB");
  engine2d::SetScrollerWave(kScroller, 3, 1, 0, 10.0f);
  // An amplitude of 0 switches the wave off whatever the other arguments say; the zoom mode of 1
  // given here has no effect either.
  EXPECT_EQ(Line().waveOn, 0);
  Line().offset = 1;
  engine2d::DrawScroller(kScroller);
  ASSERT_EQ(Queue().size(), 3u);  // "AB" and the added space, whole cells
  EXPECT_EQ(Queue()[0].source.right - Queue()[0].source.left, 16);
  EXPECT_EQ(Line().phase, 0.0f);  // the plain line has no phase
  EXPECT_EQ(engine::Engine().sprites[0].scaleY, 1.0f);
}

TEST_F(ScrollerTest, GlyphsComeFromTheSheetByCode) {
  const struct {
    char given;
    char shown;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {' ', ' '}, {'0', '0'}, {'[', '['}, {'S', 'S'}};
  BuildPlainLine("x");
  for (const auto& c : cases) {
    ClearQueue();
    // At x 150 the cell lies well inside the line from 100 to 300, so source.left is the glyph's
    // own column and no clipping hides a wrong cell.
    engine2d::QueueTextLine(Line(), 150, 50, std::string(1, c.given));
    ASSERT_EQ(Queue().size(), 1u) << c.given;
    EXPECT_EQ(Queue()[0].source.left, CellOf(c.shown).x) << c.given;
    EXPECT_EQ(Queue()[0].source.top, CellOf(c.shown).y) << c.given;
  }
  EXPECT_EQ(CellOf(' ').x, 0);
  EXPECT_EQ(CellOf(' ').y, 0);
}

TEST_F(ScrollerTest, CharactersOffTheSheetQueueNothing) {
  BuildPlainLine("x");
  // The backslash, code 92, is the first character past the sheet's 60 cells. 0xE9 is negative
  // where char is signed, so it also covers codes below the space.
  for (const char c : {'\n', '\x1f', '\\', '_', '`', '{', '~', '\x7f', static_cast<char>(0xE9)}) {
    ClearQueue();
    engine2d::QueueTextLine(Line(), 150, 50, std::string(1, c));
    EXPECT_TRUE(Queue().empty()) << static_cast<int>(c);
  }
  // Their cells still take their place in the line.
  ClearQueue();
  engine2d::QueueTextLine(Line(), 150, 50, "A_B");
  ASSERT_EQ(Queue().size(), 2u);
  // The underscore queues nothing but still takes 16 pixels, so B stands at 150 + 2 × 16 = 182.
  EXPECT_EQ(Queue()[1].x, 182.0f);
  // And in the waving line.
  engine2d::SetScrollerWave(kScroller, 3, 0, 5, 1.0f);
  ClearQueue();
  engine2d::QueueWaveText(Line(), 150, 50, "A_B");
  // Two visible characters give 2 × 16 columns, so entry 16 is the first column of B.
  ASSERT_EQ(Queue().size(), 32u);
  EXPECT_EQ(Queue()[16].x, 182.0f);
}

TEST_F(ScrollerTest, ZoomModeOneStretchesEveryColumn) {
  BuildLaunchersScroller();
  engine2d::SetScrollerWave(kScroller, 3, 1, 20, 10.0f);
  Line().offset = 980 + 1;
  engine2d::DrawScroller(kScroller);
  ASSERT_EQ(Queue().size(), 22u);  // x 980 … 1001
  for (const engine::SpriteDraw& column : Queue()) {
    const float lift = std::sin((column.x + 10.0f) * 3.1415927f / 360.0f) * 20.0f;
    EXPECT_EQ(column.scaleX, 1.0f);
    // The scale follows the unrounded lift. At x 980 the angle is 990 × π / 360, or 495 degrees,
    // whose sine is about 0.707; the lift is then about 14.1 and the scale about 0.141.
    EXPECT_FLOAT_EQ(column.scaleY, lift / 100.0f);
  }
}

TEST_F(ScrollerTest, ZoomModeTwoSetsTheSheetScaleAtTheLinesEnd) {
  BuildLaunchersScroller();
  engine2d::SetScrollerWave(kScroller, 3, 2, 20, 10.0f);
  Line().offset = 991;
  // Each request keeps the scale the sheet had when it was queued. Mode 2 changes the sheet only
  // after the columns are in, so the new scale shows from the next frame on.
  engine2d::DrawScroller(kScroller);
  ASSERT_FALSE(Queue().empty());
  EXPECT_EQ(Queue()[0].scaleY, 1.0f);  // this frame's columns keep the scale they found
  EXPECT_EQ(engine::Engine().sprites[0].scaleX, 1.0f);
  EXPECT_EQ(engine::Engine().sprites[0].scaleY, 2.0f);
  ClearQueue();
  engine2d::DrawScroller(kScroller);
  EXPECT_EQ(Queue()[0].scaleY, 2.0f);
}

TEST_F(ScrollerTest, ZoomModeZeroLeavesTheSheetAlone) {
  BuildLaunchersScroller();
  for (int i = 0; i < 30; ++i) engine2d::DrawScroller(kScroller);
  EXPECT_EQ(engine::Engine().sprites[0].scaleX, 1.0f);
  EXPECT_EQ(engine::Engine().sprites[0].scaleY, 1.0f);
}

TEST_F(ScrollerTest, EmptyFontSlotDrawsNothingWhileTheLineRunsOn) {
  engine2d::SetScrollText(kText, "HELLO");
  // Font slot 7 is inside the table but holds no sheet. InitScroller accepts it and stores sprite
  // 0, and the line still moves 20 steps, from 1010 to 990.
  engine2d::InitScroller(kScroller, kText, 7, 50, 0, 1010);
  EXPECT_EQ(Line().fontSprite, 0u);
  for (int i = 0; i < 20; ++i) engine2d::DrawScroller(kScroller);
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(Line().offset, 990);
}

TEST_F(ScrollerTest, EmptyTextRestartsEveryFrameAndDrawsNothing) {
  engine2d::SetScrollText(kText, "");
  // Clearing has to come between the two calls: SetScrollText would leave one space, and
  // InitScroller must see the slot empty to record a length of 0. The index of 1 is then past the
  // length in every frame.
  engine::Engine().textSlots[kText].clear();  // even without the added space
  engine2d::InitScroller(kScroller, kText, kFont, 50, 0, 1010);
  EXPECT_EQ(Line().length, 0);
  for (int i = 0; i < 3; ++i) {
    engine2d::DrawScroller(kScroller);
    EXPECT_EQ(Line().index, 1);
    EXPECT_EQ(Line().offset, 994);
  }
  EXPECT_TRUE(Queue().empty());
}

TEST_F(ScrollerTest, TextChangedAfterInitIsShownButTheOldLengthCounts) {
  BuildPlainLine("ABCDEFGH");
  engine2d::SetScrollText(kText, "XY");
  Line().offset = 1;
  engine2d::DrawScroller(kScroller);
  ASSERT_EQ(Queue().size(), 3u);  // "XY" and the added space
  EXPECT_EQ(Queue()[0].source.left, CellOf('X').x);
  // The length is still the 8 letters plus the added space from InitScroller, while the characters
  // are read from the slot at each draw.
  EXPECT_EQ(Line().length, 9);
  // Past the end of the shorter text nothing is left to show.
  ClearQueue();
  // Index 6 is valid for the old length of 9 but lies past the 3 characters now stored, so drawing
  // must check the text's present size as well.
  Line().index = 6;
  engine2d::DrawScroller(kScroller);
  EXPECT_TRUE(Queue().empty());
}

TEST_F(ScrollerTest, FontSlotsOutsideTheTableLoadNothing) {
  const assets::EmbeddedFile sheet = assets::FontSheet();
  const size_t sprites = engine::Engine().sprites.size();
  // The table holds slots 0 to 99. A bad slot is refused without leaving a sprite behind, which
  // would have no slot to refer to it.
  EXPECT_EQ(engine2d::LoadFontFromMemory(100, sheet.data, sheet.size), 0u);
  EXPECT_EQ(engine2d::LoadFontFromMemory(-1, sheet.data, sheet.size), 0u);
  EXPECT_EQ(engine::Engine().sprites.size(), sprites);
  EXPECT_NE(engine2d::LoadFontFromMemory(99, sheet.data, sheet.size), 0u);
}

TEST_F(ScrollerTest, ReloadingAFontSlotFreesTheOldSheet) {
  const assets::EmbeddedFile sheet = assets::FontSheet();
  const engine::Handle second = engine2d::LoadFontFromMemory(kFont, sheet.data, sheet.size);
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, font_);
  ASSERT_EQ(engine::Engine().sprites.size(), 1u);
  EXPECT_EQ(engine::Engine().sprites[0].handle, second);
  const uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
  // A failed load does not keep the old sheet: its sprite is freed and the slot goes back to 0.
  EXPECT_EQ(engine2d::LoadFontFromMemory(kFont, garbage, sizeof garbage), 0u);
  EXPECT_EQ(engine::Engine().fontSlots[kFont].sprite, 0u);
  EXPECT_TRUE(engine::Engine().sprites.empty());
}

TEST_F(ScrollerTest, SlotsOutsideTheTablesAreIgnored) {
  BuildLaunchersScroller();
  // Line() returns a reference into the slot table, so the comparison needs a copy taken before
  // the calls.
  const engine::Scroller before = Line();
  for (const int slot : {-1, 100, 1 << 30}) {
    EXPECT_EQ(engine2d::SetScrollText(slot, "X"), 0);
    EXPECT_EQ(engine2d::InitScroller(slot, kText, kFont, 0, 0, 100), 0);
    // A bad text or font slot refuses the whole call, so the valid scroller named with it must
    // keep its position and width.
    EXPECT_EQ(engine2d::InitScroller(kScroller, slot, kFont, 0, 0, 100), 0);
    EXPECT_EQ(engine2d::InitScroller(kScroller, kText, slot, 0, 0, 100), 0);
    EXPECT_EQ(engine2d::SetScrollerWave(slot, 0, 0, 1, 1.0f), 0);
    EXPECT_EQ(engine2d::SetScrollSpeed(slot, 5), 0);
    EXPECT_EQ(engine2d::DrawScroller(slot), 0);
  }
  EXPECT_EQ(Line().offset, before.offset);
  EXPECT_EQ(Line().width, before.width);
  EXPECT_EQ(Line().speed, before.speed);
  EXPECT_TRUE(Queue().empty());
}

TEST_F(ScrollerTest, BeforeInitEngineEverySlotIsRefused) {
  // The reset also drops the sheet loaded by SetUp, so font_ no longer names a sprite in this
  // test. After OpenEngine alone even slot 0, valid in the other tests, is refused.
  engine::ResetEngineState();
  ASSERT_TRUE(OpenEngine());
  const assets::EmbeddedFile sheet = assets::FontSheet();
  EXPECT_EQ(engine2d::LoadFontFromMemory(0, sheet.data, sheet.size), 0u);
  EXPECT_EQ(engine2d::SetScrollText(0, "X"), 0);
  EXPECT_EQ(engine2d::InitScroller(0, 0, 0, 0, 0, 100), 0);
  EXPECT_EQ(engine2d::SetScrollerWave(0, 0, 0, 1, 1.0f), 0);
  EXPECT_EQ(engine2d::SetScrollSpeed(0, 1), 0);
  EXPECT_EQ(engine2d::DrawScroller(0), 0);
  EXPECT_TRUE(engine::Engine().sprites.empty());
  EXPECT_TRUE(Queue().empty());
}

TEST_F(ScrollerTest, ScrolledTextAppearsOnScreenInTheSheetsColours) {
  BuildPlainLine("ZANTOLO", 0, 1010);
  Line().offset = 101;
  engine2d::DrawScroller(kScroller);
  const auto frame = DrawFrame();
  // The glyphs put something other than the clear colour inside the line, nothing outside it.
  int lit = 0;
  for (int y = 50; y < 66; ++y)
    for (int x = 100; x < 212; ++x) lit += frame.At(x, y) != clearRgb_;
  EXPECT_GT(lit, 100);
  for (int x = 0; x < 1000; ++x) {
    EXPECT_EQ(frame.At(x, 49), clearRgb_);
    EXPECT_EQ(frame.At(x, 66), clearRgb_);
  }
  for (int y = 50; y < 66; ++y) {
    EXPECT_EQ(frame.At(99, y), clearRgb_);
    // x 212 is where the added space begins; its cell must leave the clear colour unchanged.
    EXPECT_EQ(frame.At(212, y), clearRgb_);
  }
}

}  // namespace
}  // namespace engine2dtest
