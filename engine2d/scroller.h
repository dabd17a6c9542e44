// SPDX-License-Identifier: MIT
// The bitmap-font scroller: one line of text moving right to left across the screen, drawn from
// a glyph sheet of 16 × 16 cells, plain (whole cells clipped to the line) or waving (every
// one-pixel column lifted by a sine of its screen position and a phase that advances per frame).
// Fonts, texts and scrollers live in numbered slots 0…99; numbers outside them are ignored.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/engine_state.h"

namespace engine2d {

// The glyph sheet's sprite handle; 0 for a slot outside 0…99 or a picture that cannot be loaded
// (the slot is then empty). A sheet the slot held before is freed.
engine::Handle LoadFontFromMemory(int32_t fontSlot, const void* data, uint32_t size);
// The slot's text becomes text followed by one space.
int32_t SetScrollText(int32_t textSlot, std::string_view text);
// Takes the text's length and the font's sprite as they are now; plain line, speed 1.
int32_t InitScroller(int32_t scroller, int32_t textSlot, int32_t fontSlot, int32_t y, int32_t left,
                     int32_t right);
// Amplitude 0 switches the wave off. Zoom mode 0: none; 1: every column stretched by its lift;
// 2 or more: the sheet's vertical scale set to that many times at the end of each line.
int32_t SetScrollerWave(int32_t scroller, int32_t reserved, int32_t zoomMode, int32_t amplitude,
                        float phaseStep);
// Pixels per frame; the sign is dropped.
int32_t SetScrollSpeed(int32_t scroller, int32_t speed);
// Once per frame: advances the line and queues its visible part.
int32_t DrawScroller(int32_t scroller);

// The two ways a scroller queues its visible text with its left end at x.
void QueueTextLine(const engine::Scroller& scroller, int32_t x, int32_t y, std::string_view text);
void QueueWaveText(engine::Scroller& scroller, int32_t x, int32_t y, std::string_view text);

}  // namespace engine2d
