// SPDX-License-Identifier: MIT
// What the X server shows: a window found by its title, and how far its pixels on the screen are
// from an expected frame.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "scene_renderer.h"

namespace startup {

class ScreenWatch {
 public:
  ScreenWatch();
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;
  bool ok() const { return display_ != nullptr; }

  // A viewable window titled `title` anywhere below the root; 0 while there is none.
  Window FindViewable(const std::string& title);
  // The share of sample points where the screen inside `window` is within `tolerance` per
  // channel of `expected` (0 when the window cannot be read).
  double MatchingShare(Window window, const shot::Frame& expected, int tolerance);

 private:
  Window FindBelow(Window parent, const std::string& title, int depth);

  Display* display_ = nullptr;
};

}  // namespace startup
