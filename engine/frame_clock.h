// SPDX-License-Identifier: MIT
// The frame clock (the system's interrupt time, 100-nanosecond units, monotonic) and the
// one-millisecond system timer the frame loop's short waits depend on.
#pragma once

#include <cstdint>

namespace engine {

// 1/60 s: what frameTime holds until the first presentation has been measured.
constexpr float kDefaultFrameTime = 0.016666668f;

uint64_t ReadFrameClock();
// Seconds between two clock readings: the exact difference times the float nearest 1e-7.
float SecondsBetween(uint64_t earlier, uint64_t later);

// Asks for a one-millisecond timer, kept within what the system offers; the resolution granted
// (100-nanosecond units), or 0 if the system refused to tell or to set it.
uint32_t RequestMillisecondTimer();

}  // namespace engine
