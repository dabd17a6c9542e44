// SPDX-License-Identifier: MIT
// A keyboard source that answers a burst of reads with one: a program asks for several keys in
// one pass of its loop, each through GetDeviceState, and each read of the X server's keymap is a
// round trip to the server. Reads within kPassWindow of the one that went to the source get its
// snapshot; the next pass, at least a frame later, reads afresh, so no change of a key is lost
// (a key press lasts far longer than the window).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "input/keyboard_source.h"

namespace platform::input {

constexpr std::chrono::microseconds kPassWindow{4000};

class RecentKeyboardSource final : public KeyboardSource {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit RecentKeyboardSource(std::unique_ptr<KeyboardSource> source,
                                Clock clock = std::chrono::steady_clock::now);

  bool Read(KeyStates& keys) override;

 private:
  std::unique_ptr<KeyboardSource> source_;
  Clock clock_;
  bool fresh_ = false;  // snapshot_ came from a successful read
  std::chrono::steady_clock::time_point readAt_{};
  KeyStates snapshot_{};
};

}  // namespace platform::input
