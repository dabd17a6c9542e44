// SPDX-License-Identifier: MIT
#include "input/recent_keyboard_source.h"

#include <utility>

namespace platform::input {

RecentKeyboardSource::RecentKeyboardSource(std::unique_ptr<KeyboardSource> source, Clock clock)
    : source_(std::move(source)), clock_(std::move(clock)) {}

bool RecentKeyboardSource::Read(KeyStates& keys) {
  const auto now = clock_();
  if (fresh_ && now >= readAt_ && now - readAt_ < kPassWindow) {
    keys = snapshot_;
    return true;
  }
  // A failed read is not kept: the next one asks the source again.
  fresh_ = source_->Read(snapshot_);
  readAt_ = now;
  if (fresh_) keys = snapshot_;
  return fresh_;
}

}  // namespace platform::input
