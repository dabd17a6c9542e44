// SPDX-License-Identifier: MIT
// The title screen's scroller with any text: every byte is a glyph cell of the sheet, whatever
// its value, and each frame queues only what fits on the line.
#include <string_view>

#include "assets/assets.h"
#include "engine/engine.h"
#include "engine2d/engine2d.h"
#include "entries/entries.h"
#include "entries/rule.h"

namespace fuzzentries {
namespace {

constexpr int32_t kSlot = 0;
constexpr int32_t kLineY = 470, kLineLeft = 0, kLineRight = 1010;
constexpr int kFrames = 6;
constexpr size_t kChoiceBytes = 4;

// The glyph sheet's sprite, loaded once.
engine::Handle FontSprite() {
  static const engine::Handle sprite = [] {
    const assets::EmbeddedFile font = assets::FontSheet();
    return engine2d::LoadFontFromMemory(kSlot, font.data, font.size);
  }();
  FUZZ_RULE(sprite != 0);
  return sprite;
}

}  // namespace

void FeedScroller(const uint8_t* data, size_t size) {
  PrepareEngine();
  // A zoom mode of 2 or more rescales the sheet; each input starts from its own size.
  engine2d::SetSpriteZoom(FontSprite(), 100.0f, 100.0f);
  if (size < kChoiceBytes) return;
  const auto* chars = reinterpret_cast<const char*>(data);
  engine2d::SetScrollText(kSlot, std::string_view(chars + kChoiceBytes, size - kChoiceBytes));
  engine2d::InitScroller(kSlot, kSlot, kSlot, kLineY, kLineLeft, kLineRight);
  // Speeds up to a few glyphs a frame, either sign; the wave as the title screen sets it or with
  // any amplitude, zoom mode and phase step.
  engine2d::SetScrollSpeed(kSlot, static_cast<int8_t>(data[0]));
  engine2d::SetScrollerWave(kSlot, 3, data[1], static_cast<int8_t>(data[2]),
                            static_cast<float>(static_cast<int8_t>(data[3])) / 4.0f);
  engine::EngineState& state = engine::Engine();
  for (int frame = 0; frame < kFrames; ++frame) {
    engine::BeginFrame();
    engine2d::DrawScroller(kSlot);
    engine2d::FlushSprites();
    engine::EndFrame();
    FUZZ_RULE(state.drawQueue.empty());
  }
}

}  // namespace fuzzentries
