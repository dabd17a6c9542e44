// SPDX-License-Identifier: MIT
// The keyboard's reads of the X server: one serves every question of a pass of the loop, and
// the next pass (a frame later) sees keys that changed in between.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "input/recent_keyboard_source.h"

namespace {

using platform::input::KeyStates;
using platform::input::kKeyDown;
using platform::input::kPassWindow;
using platform::input::RecentKeyboardSource;
using Clock = std::chrono::steady_clock;

constexpr int kEscape = 0x01;
constexpr auto kFrame = std::chrono::microseconds(16667);

// A keyboard whose keys the test sets; it counts the reads that reach it.
struct ScriptedKeyboard final : platform::input::KeyboardSource {
  KeyStates keys{};
  bool working = true;
  int* reads;
  explicit ScriptedKeyboard(int* counter) : reads(counter) {}
  bool Read(KeyStates& out) override {
    ++*reads;
    if (working) out = keys;
    return working;
  }
};

struct Rig {
  int reads = 0;
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
  ScriptedKeyboard* keyboard = nullptr;
  std::unique_ptr<RecentKeyboardSource> source;
  Rig() {
    auto scripted = std::make_unique<ScriptedKeyboard>(&reads);
    keyboard = scripted.get();
    source = std::make_unique<RecentKeyboardSource>(std::move(scripted), [this] { return now; });
  }
  bool EscapeHeld() {
    KeyStates keys{};
    EXPECT_TRUE(source->Read(keys));
    return keys[kEscape] == kKeyDown;
  }
};

TEST(KeyboardPass, OneReadServesThePassAndTheNextPassSeesTheChange) {
  Rig rig;
  // A pass asks about five keys within a fraction of a millisecond.
  for (int question = 0; question < 5; ++question) {
    EXPECT_FALSE(rig.EscapeHeld());
    rig.now += std::chrono::microseconds(50);
  }
  EXPECT_EQ(rig.reads, 1);

  rig.keyboard->keys[kEscape] = kKeyDown;
  rig.now += kFrame;
  EXPECT_TRUE(rig.EscapeHeld());
  EXPECT_TRUE(rig.EscapeHeld());
  EXPECT_EQ(rig.reads, 2);

  rig.keyboard->keys[kEscape] = 0;
  rig.now += kPassWindow;  // exactly the window later is a new pass
  EXPECT_FALSE(rig.EscapeHeld());
  EXPECT_EQ(rig.reads, 3);
}

TEST(KeyboardPass, AFailedReadIsNotKeptAndAClockGoingBackReadsAfresh) {
  Rig rig;
  rig.keyboard->working = false;
  KeyStates keys{};
  EXPECT_FALSE(rig.source->Read(keys));
  rig.keyboard->working = true;
  rig.keyboard->keys[kEscape] = kKeyDown;
  EXPECT_TRUE(rig.EscapeHeld());  // at the same moment: the failure was not a snapshot
  EXPECT_EQ(rig.reads, 2);

  rig.keyboard->keys[kEscape] = 0;
  rig.now -= std::chrono::seconds(1);
  EXPECT_FALSE(rig.EscapeHeld());
  EXPECT_EQ(rig.reads, 3);
}

}  // namespace
