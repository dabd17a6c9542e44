// SPDX-License-Identifier: MIT
#include "engine2d/scroller.h"

#include <cstdlib>

#include "engine2d/glyph_cells.h"
#include "engine2d/int_math.h"
#include "engine2d/slot_tables.h"
#include "engine2d/sprites.h"

namespace engine2d {
namespace {

// Where the restarted text begins, relative to the line's right end.
constexpr int32_t kRestartInset = kGlyphSize;

// The characters from 1-based position index on, at most count of them; taken in place.
std::string_view VisiblePart(std::string_view text, int32_t index, int32_t count) {
  // The text can be replaced by a shorter one after InitScroller took its length, so index may lie
  // past its end, where substr would throw.
  if (index < 1 || count <= 0 || static_cast<size_t>(index) > text.size()) return {};
  return text.substr(static_cast<size_t>(index) - 1, static_cast<size_t>(count));
}

void Advance(engine::Scroller& scroller) {
  scroller.offset = ClampToInt32(int64_t{scroller.offset} - scroller.speed);
  // At most one character leaves the line per frame, whatever the speed.
  if (scroller.offset < -kGlyphSize) {
    // Dropping a character and adding its width back keeps the rest in place: at offset -17 the
    // next character stood at -1, and -1 becomes the new offset.
    ++scroller.index;
    scroller.offset += kGlyphSize;
  }
  // Past the last character the text starts over; a width of 320 puts its first cell at offset
  // 304.
  if (scroller.index > scroller.length) {
    scroller.index = 1;
    scroller.phase = 0.0f;
    scroller.offset = ClampToInt32(int64_t{scroller.width} - kRestartInset);
  }
}

}  // namespace

engine::Handle LoadFontFromMemory(int32_t fontSlot, const void* data, uint32_t size) {
  std::vector<engine::BitmapFont>& fonts = engine::Engine().fontSlots;
  if (!IsSlot(fonts, fontSlot)) return 0;
  engine::BitmapFont& font = SlotOf(fonts, fontSlot);
  // Scrollers already set up keep the old sprite's handle until InitScroller runs again.
  if (font.sprite != 0) FreeSprite(font.sprite);
  font.sprite = LoadSpriteFromMemory(data, size);
  return font.sprite;
}

int32_t SetScrollText(int32_t textSlot, std::string_view text) {
  std::vector<std::string>& texts = engine::Engine().textSlots;
  if (!IsSlot(texts, textSlot)) return 0;
  std::string& slot = SlotOf(texts, textSlot);
  slot.assign(text);
  // The space counts in the length, so it too must leave the line before the text restarts.
  slot.push_back(' ');
  return 0;
}

int32_t InitScroller(int32_t scroller, int32_t textSlot, int32_t fontSlot, int32_t y, int32_t left,
                     int32_t right) {
  engine::EngineState& state = engine::Engine();
  if (!IsSlot(state.scrollerSlots, scroller) || !IsSlot(state.textSlots, textSlot) ||
      !IsSlot(state.fontSlots, fontSlot))
    return 0;
  // QueueWaveText ends its lines by this copy of the width, not by the current screenWidth.
  state.layerScreenWidth = state.screenWidth;
  state.layerScreenHeight = state.screenHeight;
  engine::Scroller& line = SlotOf(state.scrollerSlots, scroller);
  line.textSlot = textSlot;
  line.fontSprite = SlotOf(state.fontSlots, fontSlot).sprite;
  line.left = left;
  line.y = y;
  line.width = ClampToInt32(int64_t{right} - left);
  line.speed = 1;
  line.index = 1;
  line.length = ClampToInt32(static_cast<int64_t>(SlotOf(state.textSlots, textSlot).size()));
  // The first character starts at the line's right end (offsets count from the left end).
  line.offset = line.width;
  // Wave off and speed 1 are set here, so SetScrollerWave and SetScrollSpeed must follow this call
  // to have an effect.
  line.waveOn = 0;
  return 0;
}

int32_t SetScrollerWave(int32_t scroller, int32_t /*reserved*/, int32_t zoomMode, int32_t amplitude,
                        float phaseStep) {
  std::vector<engine::Scroller>& scrollers = engine::Engine().scrollerSlots;
  if (!IsSlot(scrollers, scroller)) return 0;
  engine::Scroller& line = SlotOf(scrollers, scroller);
  line.zoomMode = zoomMode;
  line.phase = 0.0f;
  line.amplitude = amplitude;
  line.phaseStep = phaseStep;
  line.waveOn = amplitude != 0 ? 1 : 0;
  return 0;
}

int32_t SetScrollSpeed(int32_t scroller, int32_t speed) {
  std::vector<engine::Scroller>& scrollers = engine::Engine().scrollerSlots;
  if (!IsSlot(scrollers, scroller)) return 0;
  // Widened first because the magnitude of the lowest int32 does not fit in 32 bits; it is clamped
  // to the highest.
  SlotOf(scrollers, scroller).speed = ClampToInt32(std::llabs(int64_t{speed}));
  return 0;
}

int32_t DrawScroller(int32_t scroller) {
  engine::EngineState& state = engine::Engine();
  if (!IsSlot(state.scrollerSlots, scroller)) return 0;
  engine::Scroller& line = SlotOf(state.scrollerSlots, scroller);
  Advance(line);
  // The extra character covers the gap at the right end while the first one is partly off the
  // left: 320 pixels take 20 cells, so 21 are asked for.
  const int64_t count = (int64_t{line.left} + line.width) / kGlyphSize + 1;
  // The text slot was checked when the scroller was set up; a never set-up scroller names
  // slot 0, which exists too.
  std::string_view text;
  if (IsSlot(state.textSlots, line.textSlot)) text = SlotOf(state.textSlots, line.textSlot);
  const std::string_view visible = VisiblePart(text, line.index, ClampToInt32(count));
  const int32_t x = ClampToInt32(int64_t{line.left} + line.offset);
  if (line.waveOn == 0)
    QueueTextLine(line, x, line.y, visible);
  else
    QueueWaveText(line, x, line.y, visible);
  return 0;
}

}  // namespace engine2d
